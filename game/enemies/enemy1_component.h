#pragma once
#include "engine/core/routine.h"
#include "game/enemies/patrolling_shooter.h"

// The patrol rifleman: walks his beat; once he has seen the player he stands and fires one
// shot every attackDelay seconds.
class Enemy1Component : public PatrollingShooter {
public:
    // One shot from the pool, as in the attack cycle.
    void Attack();

protected:
    engine::Routine NonStopAttackCoroutine() override;
};
