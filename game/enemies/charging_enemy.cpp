/*
 * Adds a timed rush to a foot enemy, with a collider that is switched on only for the run. The
 * collider is looked up at creation and again at start if still missing, and Charge drives the
 * whole sequence.
 */
#include "game/enemies/charging_enemy.h"

#include "engine/physics/collider.h"
#include "engine/scene/field_reader.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"

void ChargingEnemy::read(engine::FieldReader& fields) {
    FootEnemy::read(fields);
    fields.field("moveDuration", moveDuration);
    fields.field("playerKiller", playerKillerPath_);
    fields.field("moveSpeed", moveSpeed);
}

void ChargingEnemy::onCreate() {
    FootEnemy::onCreate();
    ResolveKiller();
}

void ChargingEnemy::onStart() {
    ResolveKiller();
    FootEnemy::onStart();
}

void ChargingEnemy::ResolveKiller() {
    if (!playerKiller) playerKiller = EnemyParts::Find<engine::Collider2D>(entity(), playerKillerPath_, "playerKiller");
}

void ChargingEnemy::SetPlayerKillerEnabled(bool enabled) {
    if (engine::Collider2D* killer = playerKiller.get()) killer->setEnabled(enabled);
}

// Ends at once, so the enemy has no idle movement of its own.
engine::Routine ChargingEnemy::Move() { co_return; }

// With the default moveDuration of 1 the killer stays on for one second, and it goes off before
// the enemy is stopped.
engine::Routine ChargingEnemy::Charge() {
    co_await engine::WaitSeconds{attackDelay};
    SetMoving(true);
    FacePlayer();
    SetPlayerKillerEnabled(true);
    EnemyActions::PushTowardPlayer(*this, moveSpeed);
    co_await engine::WaitSeconds{moveDuration};
    SetPlayerKillerEnabled(false);
    EnemyActions::Stop(*this);
    SetMoving(false);
}
