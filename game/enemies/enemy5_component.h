#pragma once
#include "engine/core/routine.h"
#include "game/enemies/patrolling_shooter.h"

// The burst rifleman: walks his beat; once he has seen the player he stands and fires
// bursts of ten shots 0.15 seconds apart, attackDelay seconds between bursts.
class Enemy5Component : public PatrollingShooter {
public:
    static constexpr int BurstShots = 10;
    static constexpr float BurstInterval = 0.15f;

protected:
    engine::Routine NonStopAttackCoroutine() override;

private:
    engine::Routine Burst();
};
