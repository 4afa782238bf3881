#pragma once
#include "engine/core/component.h"
#include "game/stage/gold_manager.h"
#include "game/stage/stage_widgets.h"

// A gold counter: shows the balance while it is enabled.
class GoldComponent : public engine::Component, public IGoldComponent {
public:
    TextWidget goldText;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void UpdatePlayerGold(int value) override;
};
