#pragma once
#include <string>

#include "game/player/soldier_component.h"

// The campaign's soldier on foot (every stage and the tutorial): the shared soldier under the id
// "LocalPlayerId". When it starts it registers, becomes the input target and the camera's
// target, stops, takes the equipped weapon and grenade and dresses in the equipped gear.
class PlayerComponent : public SoldierComponent {
public:
    void onStart() override;
    std::string GetId() override;
};
