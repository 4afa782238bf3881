#pragma once
#include "engine/core/routine.h"
#include "game/enemies/pouncing_enemy.h"

// The heavy pouncer: pounces at the player as the pouncer does (attackDelay on the ground
// after each landing, harmful from the leap to the next landing); its template makes it
// tougher and its leaps longer.
class Enemy7Component : public PouncingEnemy {
protected:
    engine::Routine AttackCoroutine() override;
};
