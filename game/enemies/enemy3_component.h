#pragma once
#include "engine/core/routine.h"
#include "game/enemies/pouncing_enemy.h"

// The pouncer: stands still; once it has seen the player it pounces at them each time it
// lands, after attackDelay on the ground. Its body hurts from the leap to the next landing.
class Enemy3Component : public PouncingEnemy {
protected:
    engine::Routine AttackCoroutine() override;
};
