/*
 * Adds a grenade drop to the inherited leap: the pool is bound by path at creation, or at start if
 * still empty, and AttackCoroutine times the drop from takeoff.
 */
#include "game/enemies/enemy12_component.h"

#include "engine/scene/field_reader.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"

void Enemy12Component::read(engine::FieldReader& fields) {
    LeapingEnemy::read(fields);
    fields.field("grenadePool", grenadePoolPath_);
}

void Enemy12Component::onCreate() {
    LeapingEnemy::onCreate();
    ResolvePool();
}

void Enemy12Component::onStart() {
    ResolvePool();
    LeapingEnemy::onStart();
}

void Enemy12Component::ResolvePool() {
    if (!grenadePool) grenadePool = EnemyParts::FindEntity(entity(), grenadePoolPath_, "grenadePool");
}

engine::Routine Enemy12Component::AttackCoroutine() {
    co_await engine::WaitSeconds{attackDelay};
    SetAttackPose(1.0f);
    FacePlayer();
    // The direction is read once, at takeoff, and is 0 when no player is registered under the
    // enemy's id.
    Leap(EnemyActions::DirectionToPlayer(*this));
    co_await engine::WaitSeconds{GrenadeDelay};
    // A pool with no inactive grenade drops nothing, and the hop goes on.
    EnemyActions::PoolShot(grenadePool.get());
    co_await engine::NextFrame{};
}
