/*
 * Holds the stateless steps that enemy attack routines are built from, plus the restart that makes
 * those routines repeat. Direction comes from the player registered under the enemy's id, and
 * pushes change only horizontal velocity so that falling and jumping carry on.
 */
#include "game/enemies/enemy_actions.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/enemies/base_enemy.h"
#include "game/player/player_manager.h"

engine::Entity* EnemyActions::PoolShot(engine::Entity* pool, std::initializer_list<engine::Animator*> animators,
                                       const char* trigger) {
    if (!pool) return nullptr;
    for (const auto& child : pool->children()) {
        engine::Entity* projectile = child.get();
        // An active child is still in flight. With the first two children active, the third is
        // launched; a projectile becomes free again by being deactivated.
        if (projectile->activeSelf()) continue;
        if (trigger) {
            for (engine::Animator* animator : animators) {
                if (animator) animator->setTrigger(trigger);
            }
        }
        projectile->setActive(true);
        return projectile;
    }
    return nullptr;
}

void EnemyActions::PushTowardPlayer(BaseEnemy& enemy, float speed) {
    engine::RigidBody2D* body = enemy.rigidbody2D.get();
    const int direction = DirectionToPlayer(enemy);
    // Direction 0 means no player was found, and returning here keeps the current speed instead of
    // zeroing it.
    if (!body || direction == 0) return;
    body->setVelocity({static_cast<float>(direction) * speed, body->velocity().y});
}

int EnemyActions::DirectionToPlayer(const BaseEnemy& enemy) {
    if (!PlayerManager::IsRegistered(enemy.GetPlayerId())) return 0;
    const engine::Entity* player = PlayerManager::GetPlayerTransform(enemy.GetPlayerId());
    if (!player) return 0;
    return player->position().x > enemy.entity().position().x ? 1 : -1;
}

void EnemyActions::Stop(BaseEnemy& enemy) {
    if (engine::RigidBody2D* body = enemy.rigidbody2D.get()) body->setVelocity({0.0f, body->velocity().y});
}

void EnemyActions::SetRun(BaseEnemy& enemy, float run) {
    if (engine::Animator* animator = enemy.animator.get()) animator->setFloat(ConstantsManager::RunAnimator, run);
}

EnemyCycle::EnemyCycle() : startFrame(engine::Time::frameCount()) {}

// The cycle and next are taken by value so they survive the wait inside the routine; enemy is a
// reference and must outlive it.
engine::Routine RestartCycle(BaseEnemy& enemy, EnemyCycle cycle, std::function<engine::Routine()> next) {
    // A cycle begun in frame 120 that gets here still in frame 120 resumes in 121; one that
    // already waited goes straight on.
    if (engine::Time::frameCount() == cycle.startFrame) co_await engine::NextFrame{};
    // Checked after the wait, because the enemy may have been deactivated during that frame.
    if (enemy.entity().activeInHierarchy()) enemy.startRoutine(next());
}
