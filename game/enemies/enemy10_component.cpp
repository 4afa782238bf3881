/*
 * Makes an enemy that fires a burst from its bullet pool while it runs at the player. Each attack
 * cycle waits, turns, pushes off, shoots and stops, then hands over to RestartCycle.
 */
#include "game/enemies/enemy10_component.h"

#include "engine/scene/field_reader.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"

void Enemy10Component::read(engine::FieldReader& fields) {
    FootEnemy::read(fields);
    fields.field("bulletPool", bulletPoolPath_);
    fields.field("moveSpeed", moveSpeed);
}

void Enemy10Component::onCreate() {
    FootEnemy::onCreate();
    ResolvePool();
}

void Enemy10Component::onStart() {
    ResolvePool();
    FootEnemy::onStart();
}

void Enemy10Component::ResolvePool() {
    if (!bulletPool) bulletPool = EnemyParts::FindEntity(entity(), bulletPoolPath_, "bulletPool");
}

engine::Routine Enemy10Component::Move() { co_return; }

engine::Routine Enemy10Component::NonStopAttackCoroutine() {
    const EnemyCycle cycle;
    co_await engine::WaitSeconds{attackDelay};
    SetMoving(true);
    FacePlayer();
    EnemyActions::PushTowardPlayer(*this, moveSpeed);
    // Awaiting the burst sets the length of the run: BurstShots times BurstInterval, since a wait
    // follows the last shot too.
    co_await Burst();
    EnemyActions::Stop(*this);
    SetMoving(false);
    // The lambda lets RestartCycle create a fresh routine, as a finished one cannot be resumed.
    co_await RestartCycle(*this, cycle, [this] { return NonStopAttackCoroutine(); });
}

engine::Routine Enemy10Component::Burst() {
    for (int shot = 0; shot < BurstShots; ++shot) {
        EnemyActions::PoolShot(bulletPool.get());
        co_await engine::WaitSeconds{BurstInterval};
    }
}
