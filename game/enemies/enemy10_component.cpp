#include "game/enemies/enemy10_component.h"

#include "engine/scene/field_reader.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"

void Enemy10Component::read(engine::FieldReader& fields) {
    BaseEnemy::read(fields);
    fields.field("bulletPool", bulletPoolPath_);
    fields.field("moveSpeed", moveSpeed);
}

void Enemy10Component::onCreate() {
    BaseEnemy::onCreate();
    ResolvePool();
}

void Enemy10Component::onStart() {
    ResolvePool();
    BaseEnemy::onStart();
}

void Enemy10Component::ResolvePool() {
    if (!bulletPool) bulletPool = EnemyParts::FindEntity(entity(), bulletPoolPath_, "bulletPool");
}

engine::Routine Enemy10Component::Move() { co_return; }

engine::Routine Enemy10Component::NonStopAttackCoroutine() {
    const EnemyCycle cycle;
    co_await engine::WaitSeconds{attackDelay};
    EnemyActions::SetRun(*this, 1.0f);
    FacePlayer();
    EnemyActions::PushTowardPlayer(*this, moveSpeed);
    co_await Burst();
    EnemyActions::Stop(*this);
    EnemyActions::SetRun(*this, 0.0f);
    co_await RestartCycle(*this, cycle, [this] { return NonStopAttackCoroutine(); });
}

engine::Routine Enemy10Component::Burst() {
    for (int shot = 0; shot < BurstShots; ++shot) {
        EnemyActions::PoolShot(bulletPool.get());
        co_await engine::WaitSeconds{BurstInterval};
    }
}
