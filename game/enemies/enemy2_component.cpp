/*
 * Repeats the inherited charge, each finished pass starting the next through RestartCycle.
 */
#include "game/enemies/enemy2_component.h"

#include "game/enemies/enemy_actions.h"

engine::Routine Enemy2Component::NonStopAttackCoroutine() {
    const EnemyCycle cycle;
    co_await Charge();
    co_await RestartCycle(*this, cycle, [this] { return NonStopAttackCoroutine(); });
}
