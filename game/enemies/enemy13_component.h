#pragma once
#include "engine/core/routine.h"
#include "game/enemies/pouncing_enemy.h"

// The runner-pouncer: once it has seen the player, each landing is followed by attackDelay on
// the ground, a one-second run at the player and a leap toward them. Its body hurts from the
// start of the run to the next landing. Its animation has the floats "Run" and "Jump".
class Enemy13Component : public PouncingEnemy {
public:
    static constexpr float RunSeconds = 1.0f;

protected:
    // "Jump" back to 0 and the killer off.
    void OnAttackStart() override;
    engine::Routine AttackCoroutine() override;

private:
    void SetPose(const char* parameter, float value);
};
