/*
 * Fires a timed burst after each aim, then restarts the cycle.
 */
#include "game/enemies/enemy5_component.h"

#include "game/enemies/enemy_actions.h"

engine::Routine Enemy5Component::NonStopAttackCoroutine() {
    const EnemyCycle cycle;
    co_await StandAndAim();
    co_await Burst();
    co_await RestartCycle(*this, cycle, [this] { return NonStopAttackCoroutine(); });
}

engine::Routine Enemy5Component::Burst() {
    for (int shot = 0; shot < BurstShots; ++shot) {
        Shoot();
        // The wait follows the last shot too, so a burst lasts 10 x 0.15 = 1.5 seconds.
        co_await engine::WaitSeconds{BurstInterval};
    }
}
