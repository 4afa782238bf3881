/*
 * Fires one pooled shot partway through a hop of random direction. The pool is bound by path at
 * creation, or at start if still empty.
 */
#include "game/enemies/enemy6_component.h"

#include "engine/platform/random.h"
#include "engine/scene/field_reader.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"

void Enemy6Component::read(engine::FieldReader& fields) {
    LeapingEnemy::read(fields);
    fields.field("bulletPool", bulletPoolPath_);
}

void Enemy6Component::onCreate() {
    LeapingEnemy::onCreate();
    ResolvePool();
}

void Enemy6Component::onStart() {
    ResolvePool();
    LeapingEnemy::onStart();
}

void Enemy6Component::ResolvePool() {
    if (!bulletPool) bulletPool = EnemyParts::FindEntity(entity(), bulletPoolPath_, "bulletPool");
}

engine::Routine Enemy6Component::AttackCoroutine() {
    co_await engine::WaitSeconds{attackDelay};
    SetAttackPose(1.0f);
    FacePlayer();
    // The draw gives 0 or 1, mapped to -1 or +1, so the hop ignores the player's side even though
    // the enemy has just turned to them.
    Leap(engine::Random::range(0, 2) == 1 ? 1 : -1);
    co_await engine::WaitSeconds{ShotDelay};
    EnemyActions::PoolShot(bulletPool.get());
}
