/*
 * Chains the aim, one shot and RestartCycle, so that each pass starts the next as a new routine.
 */
#include "game/enemies/enemy1_component.h"

#include "game/enemies/enemy_actions.h"

void Enemy1Component::Attack() { Shoot(); }

engine::Routine Enemy1Component::NonStopAttackCoroutine() {
    const EnemyCycle cycle;
    co_await StandAndAim();
    Shoot();
    co_await RestartCycle(*this, cycle, [this] { return NonStopAttackCoroutine(); });
}
