#pragma once
#include "engine/core/routine.h"
#include "game/enemies/charging_enemy.h"

// The charger: once it has seen the player it charges at them every attackDelay +
// moveDuration seconds; its body hurts only while it charges.
class Enemy2Component : public ChargingEnemy {
protected:
    engine::Routine NonStopAttackCoroutine() override;
};
