#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/base_enemy.h"

namespace engine {
class Collider2D;
}

// The flyer: hangs in the air until it has seen the player, then in every physics step turns
// to them, turns its killer collider on and moves its body straight toward them by at most
// moveSpeed x the step (never past them), with "Attack" 1 on its animation. It never lands,
// stops or turns harmless again. With the player it chases gone (not registered, or hidden
// while respawning) it holds still. Its weightless body sits on a physics layer of its own that
// meets the ground and the player's shots but not the player: it flies around walls rather
// than through them, and can end on the player's point.
//
// Scene data names "playerKiller" (the entity with the killer collider) by path.
class Enemy11Component : public BaseEnemy {
public:
    // Top speed toward the player, units per second.
    float moveSpeed = 3.0f;
    engine::Ref<engine::Collider2D> playerKiller;

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;
    // The chase; it replaces the ground test.
    void onFixedUpdate() override;

protected:
    engine::Routine Move() override;
    engine::Routine NonStopAttackCoroutine() override;

private:
    void ResolveKiller();
    void HoldStill();
    std::string playerKillerPath_;
};
