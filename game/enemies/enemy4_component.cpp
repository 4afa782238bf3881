/*
 * Throws grenades from a pool in a self-restarting cycle: wait, turn, throw, then start the next
 * pass as a new routine. The pool is bound by path at creation, or at start if still empty.
 */
#include "game/enemies/enemy4_component.h"

#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"

void Enemy4Component::read(engine::FieldReader& fields) {
    FootEnemy::read(fields);
    fields.field("grenadePool", grenadePoolPath_);
}

void Enemy4Component::onCreate() {
    FootEnemy::onCreate();
    ResolvePool();
}

void Enemy4Component::onStart() {
    ResolvePool();
    FootEnemy::onStart();
}

void Enemy4Component::ResolvePool() {
    if (!grenadePool) grenadePool = EnemyParts::FindEntity(entity(), grenadePoolPath_, "grenadePool");
}

void Enemy4Component::Attack() {
    // The animator is triggered only if a free grenade is found, so an empty pool shows no throw.
    EnemyActions::PoolShot(grenadePool.get(), {animator.get()}, ConstantsManager::AttackAnimator);
}

// Finishes at once, as this enemy has no movement of its own.
engine::Routine Enemy4Component::Move() { co_return; }

engine::Routine Enemy4Component::NonStopAttackCoroutine() {
    const EnemyCycle cycle;
    co_await engine::WaitSeconds{attackDelay};
    FacePlayer();
    Attack();
    co_await engine::NextFrame{};
    co_await RestartCycle(*this, cycle, [this] { return NonStopAttackCoroutine(); });
}
