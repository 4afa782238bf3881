/*
 * Chases the player in physics steps rather than through attack routines: both routine overrides
 * just wait one frame, and the pursuit runs in onFixedUpdate once _isNonStopAttack is set. Each
 * step looks the player up again by _playerId, so the chase pauses when that player goes away and
 * resumes when they are back.
 */
#include "game/enemies/enemy11_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_parts.h"
#include "game/player/player_manager.h"

void Enemy11Component::read(engine::FieldReader& fields) {
    BaseEnemy::read(fields);
    fields.field("moveSpeed", moveSpeed);
    fields.field("playerKiller", playerKillerPath_);
}

void Enemy11Component::onCreate() {
    BaseEnemy::onCreate();
    ResolveKiller();
}

void Enemy11Component::onStart() {
    ResolveKiller();
    BaseEnemy::onStart();
}

// Looks up the path only while the reference is empty, so onStart can repeat what onCreate tried
// without replacing a collider already found.
void Enemy11Component::ResolveKiller() {
    if (!playerKiller) playerKiller = EnemyParts::Find<engine::Collider2D>(entity(), playerKillerPath_, "playerKiller");
}

engine::Routine Enemy11Component::Move() { co_await engine::NextFrame{}; }

engine::Routine Enemy11Component::NonStopAttackCoroutine() { co_await engine::NextFrame{}; }

void Enemy11Component::onFixedUpdate() {
    if (!_isNonStopAttack) return;
    const engine::Entity* player =
        PlayerManager::IsRegistered(_playerId) ? PlayerManager::GetPlayerTransform(_playerId) : nullptr;
    if (!player || !player->activeInHierarchy()) {
        // Clears leftover velocity, or the body would drift on while there is nobody to chase.
        HoldStill();
        return;
    }
    FacePlayer();
    if (engine::Collider2D* killer = playerKiller.get()) killer->setEnabled(true);
    const engine::Vec2 from = entity().position();
    const engine::Vec2 gap = player->position() - from;
    const float distance = gap.length();
    const float reach = moveSpeed * engine::Time::fixedDeltaTime();
    // With moveSpeed 3 and a 0.02 second step, reach is 0.06: from 3 units away the gap is scaled
    // by 0.02, while from 0.05 away the body lands on the player's point. That branch also takes
    // distance 0, which avoids dividing by it.
    const engine::Vec2 next = distance <= reach ? player->position() : from + gap * (reach / distance);
    if (engine::RigidBody2D* body = rigidbody2D.get()) {
        // Only the move carries it: a speed left by a bump would add to the step.
        body->setVelocity({0.0f, 0.0f});
        body->movePosition(next);
    }
    if (engine::Animator* a = animator.get()) a->setFloat(ConstantsManager::AttackAnimator, 1.0f);
}

void Enemy11Component::HoldStill() {
    if (engine::RigidBody2D* body = rigidbody2D.get()) body->setVelocity({0.0f, 0.0f});
}
