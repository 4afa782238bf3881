#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/field_reader.h"
#include "game/player/base_player_input_component.h"
#include "game/player/i_player_component.h"

namespace engine {
class Entity;
class RigidBody2D;
}  // namespace engine

// What the chopper and the submarine share: a vehicle stage's template holds one in place of
// the soldier, and it is the player for the whole stage. It registers as the local player,
// takes the controls and the camera, shows the equipped weapon's and grenade's ammunition
// without using them (fire and grenade do nothing), blinks while immortal and explodes when
// it is hidden.
//
// Scene data: `spriteRenderers`, the entity paths (below the vehicle) whose sprites blink;
// left empty, every sprite of the vehicle blinks.
class PlayerVehicleComponent : public BasePlayerInputComponent, public IPlayerComponent {
public:
    static constexpr int BlinkCount = 10;
    static constexpr float BlinkHalfSeconds = 0.1f;

    std::vector<std::string> spriteRenderers;

    void read(engine::FieldReader& reader) override;
    void onStart() override;

    void FireDown() override {}
    void FireUp() override {}
    void Grenade() override {}
    std::string GetId() override;

    void StartImmortal() override;
    void ShowPlayer(bool isShow) override;
    engine::Entity* GetPlayerTransform() override;
    void SetWeapon(EnumWeapon) override {}
    void SetGrenade(EnumGrenade) override {}

protected:
    engine::RigidBody2D* Body();
    // Still: no speed left from before (a placement, a stop).
    void StandStill();

private:
    engine::Routine ImmortalRoutine();
    void ArmWithEquipped();

    engine::Ref<engine::RigidBody2D> _body;
};
