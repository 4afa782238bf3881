/*
 * Mirrors _isPlayerDetected onto two colliders and a pair of animation triggers in every update.
 * There is no attack or movement cycle, so both routine overrides just wait a frame. The colliders
 * are bound at creation, with a second try at start for those still empty.
 */
#include "game/enemies/enemy9_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_parts.h"

void Enemy9Component::read(engine::FieldReader& fields) {
    BaseEnemy::read(fields);
    fields.field("playerKiller", playerKillerPath_);
    fields.field("enemyCollider", enemyColliderPath_);
}

void Enemy9Component::onCreate() {
    BaseEnemy::onCreate();
    ResolveColliders();
}

void Enemy9Component::onStart() {
    ResolveColliders();
    BaseEnemy::onStart();
}

void Enemy9Component::ResolveColliders() {
    if (!playerKiller) playerKiller = EnemyParts::Find<engine::Collider2D>(entity(), playerKillerPath_, "playerKiller");
    // Unlike playerKiller, this one has a fallback when no path is given. Each reference is
    // checked separately, so finding one does not stop the retry for the other.
    if (!enemyCollider) {
        // Hits reach the enemy only through colliders on its own entity: that is the default.
        enemyCollider = enemyColliderPath_.empty()
                            ? entity().getComponent<engine::Collider2D>()
                            : EnemyParts::Find<engine::Collider2D>(entity(), enemyColliderPath_, "enemyCollider");
    }
}

engine::Routine Enemy9Component::Move() { co_await engine::NextFrame{}; }

engine::Routine Enemy9Component::NonStopAttackCoroutine() { co_await engine::NextFrame{}; }

void Enemy9Component::onUpdate() {
    // The state is applied again each frame rather than on a change, so a collider switched
    // elsewhere is put back at the next update.
    if (_isPlayerDetected) {
        SetColliders(true);
        SetTriggers(ConstantsManager::ShowAnimator, ConstantsManager::HideAnimator);
    } else {
        SetTriggers(ConstantsManager::HideAnimator, ConstantsManager::ShowAnimator);
        SetColliders(false);
    }
}

void Enemy9Component::SetColliders(bool enabled) {
    if (engine::Collider2D* body = enemyCollider.get()) body->setEnabled(enabled);
    if (engine::Collider2D* killer = playerKiller.get()) killer->setEnabled(enabled);
}

void Enemy9Component::SetTriggers(const char* set, const char* clear) {
    engine::Animator* a = animator.get();
    if (!a) return;
    // Clears the opposite trigger first, since an unused one stays set and could later play the
    // wrong animation.
    a->resetTrigger(clear);
    a->setTrigger(set);
}
