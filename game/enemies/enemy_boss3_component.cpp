/*
 * Runs a stationary spawner that alternates an open and a close trigger on its animator and lets
 * out at most one pooled enemy per cycle until its health is gone. onStart counts the spawner with
 * EnemyBoss3Manager and starts the endless AttackCoroutine, which calls ThrowEnemy just before
 * closing. Trigger and collision contacts share OnHit, where ReadEnemyHit turns them into damage
 * or a kill, and both lead to CheckEnemyHp. There the manager's answer decides whether the mission
 * is won.
 */
#include "game/enemies/enemy_boss3_component.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/contact.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_boss3_manager.h"
#include "game/enemies/enemy_hit.h"
#include "game/stage/game_over_manager.h"
#include "game/stage/level_reward_manager.h"

namespace {
constexpr const char* kOpenTrigger = "Open";
constexpr const char* kCloseTrigger = "Close";
}  // namespace

void EnemyBoss3Component::read(engine::FieldReader& reader) {
    reader.field("enemyHp", enemyHp);
    reader.field("openCloseDelay", openCloseDelay);
    reader.field("enemyPool", enemyPool);
}

void EnemyBoss3Component::onCreate() { _animator = entity().getComponent<engine::Animator>(); }

void EnemyBoss3Component::onStart() {
    // The manager compares spawners down with spawners counted, so one left out here would end the
    // stage early: with two standing and one counted, the first to fall already gives 1 >= 1.
    EnemyBoss3Manager::AddSpawner();
    startRoutine(AttackCoroutine());
}

engine::Entity* EnemyBoss3Component::Pool() const {
    if (enemyPool.empty()) return nullptr;
    // A spawner without a parent searches below itself, and the second find also accepts a pool
    // placed under the spawner. Nothing is cached, so the path is resolved again at each release.
    const engine::Entity* from = entity().parent() ? entity().parent() : &entity();
    if (engine::Entity* pool = from->find(enemyPool)) return pool;
    if (engine::Entity* pool = entity().find(enemyPool)) return pool;
    engine::Log::error("Spawner " + entity().path() + ": no enemy pool \"" + enemyPool + "\"");
    return nullptr;
}

engine::Routine EnemyBoss3Component::AttackCoroutine() {
    // A delay of nothing would open and close endlessly within one frame.
    const float delay = std::max(openCloseDelay, engine::Time::fixedDeltaTime());
    while (true) {
        co_await engine::WaitSeconds{delay};
        if (engine::Animator* animator = _animator.get()) animator->setTrigger(kOpenTrigger);
        co_await engine::WaitSeconds{delay};
        // The release follows two waits: with a delay of 2 seconds the triggers open at about 2, 6
        // and 10 and enemies come out at about 4, 8 and 12.
        ThrowEnemy();
        if (engine::Animator* animator = _animator.get()) animator->setTrigger(kCloseTrigger);
    }
}

void EnemyBoss3Component::ThrowEnemy() {
    engine::Entity* pool = Pool();
    if (!pool) return;
    for (std::size_t i = 0; i < pool->childCount(); ++i) {
        engine::Entity* child = pool->child(i);
        // An active child is still out fighting. When all of them are, the loop runs off its end
        // and this cycle releases nobody.
        if (child->activeSelf()) continue;
        auto* enemy = child->getComponent<BaseEnemy>();
        if (!enemy) {
            engine::Log::error("Spawner " + entity().path() + ": " + child->path() + " is not an enemy");
            continue;
        }
        enemy->Reset();
        child->setLocalPosition({0.0f, 0.0f});
        child->setActive(true);
        // Comes after activation because the onEnable of foot and leaping enemies clears their
        // move and attack flags, which would wipe anything set in them earlier.
        enemy->ForceAttack();
        // The order of the pool decides which dead enemy comes out next; this mixes the kinds.
        // The last place is never drawn, and a pool of one has nowhere else to go.
        const int count = static_cast<int>(pool->childCount());
        if (count >= 2) child->setSiblingIndex(engine::Random::range(0, count - 1));
        // The walk could not go on in any case, since the move may have reordered the child list
        // under its index.
        return;
    }
}

void EnemyBoss3Component::onTriggerEnter(const engine::Contact2D& contact) { OnHit(contact.other); }
void EnemyBoss3Component::onCollisionEnter(const engine::Contact2D& contact) { OnHit(contact.other); }

void EnemyBoss3Component::OnHit(engine::Entity* other) {
    if (!other || _isDead) return;
    const EnemyHit hit = ReadEnemyHit(*other, entity());
    if (hit.damage) Damage(*hit.damage);
    if (hit.kills) {
        enemyHp = 0.0f;
        CheckEnemyHp();
    }
}

void EnemyBoss3Component::Damage(float damage) {
    EffectsManager::ShowEffect(EnumEffects::BloodSplat, &entity());
    enemyHp -= damage;
    CheckEnemyHp();
}

void EnemyBoss3Component::CheckEnemyHp() {
    if (enemyHp > 0.0f || _isDead) return;
    // Set before the calls below, so that a kill following fatal damage in the same OnHit, or any
    // later contact, cannot count this spawner twice.
    _isDead = true;
    SoundManager::Play3DSfx(EnumSound::SfxBloodSplat, &entity());
    LevelRewardManager::AddEnemy();
    // SpawnerDestroyed counts as well as answers, so it must run exactly once per death.
    if (EnemyBoss3Manager::SpawnerDestroyed()) GameOverManager::MissionSuccess();
    // Deactivation also stops AttackCoroutine, so no further enemy comes out.
    entity().setActive(false);
}
