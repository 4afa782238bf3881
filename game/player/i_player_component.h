#pragma once
#include "engine/core/math.h"
#include "game/persistence/armory_models.h"

namespace engine {
class Entity;
}

// What the player registry calls on a character: the foot soldier, the vehicles and the
// arena character all answer to it.
class IPlayerComponent {
public:
    virtual ~IPlayerComponent() = default;
    virtual void StartImmortal() = 0;
    virtual void StopMovement() = 0;
    virtual void ShowPlayer(bool isShow) = 0;
    virtual void SetPlayerPosition(engine::Vec2 position) = 0;
    virtual engine::Entity* GetPlayerTransform() = 0;
    virtual void SetWeapon(EnumWeapon enumWeapon) = 0;
    virtual void SetGrenade(EnumGrenade enumGrenade) = 0;
};
