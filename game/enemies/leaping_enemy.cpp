/*
 * Drives an enemy whose attacks are triggered by landing. Each physics step tests the ground, and
 * the first grounded step after one in the air leads through StartAttack to the derived kind's
 * AttackCoroutine, which can use Leap and RunTowardPlayer.
 */
#include "game/enemies/leaping_enemy.h"

#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_actions.h"

void LeapingEnemy::read(engine::FieldReader& fields) {
    BaseEnemy::read(fields);
    fields.field("moveSpeed", moveSpeed);
    fields.field("jumpHeight", jumpHeight);
}

void LeapingEnemy::onEnable() {
    BaseEnemy::onEnable();
    _isAttacking = false;
    _isMoving = false;
}

void LeapingEnemy::onFixedUpdate() {
    if (!CheckGround()) {
        _isAttacking = false;
        return;
    }
    if (!_isMoving) EnemyActions::Stop(*this);
    // While _isAttacking stays set on the ground no second attack starts; only a step in the air
    // clears it during a life.
    if (!_isNonStopAttack || _isAttacking) return;
    StartAttack();
}

void LeapingEnemy::StartAttack() {
    _isAttacking = true;
    _isMoving = false;
    EnemyActions::Stop(*this);
    OnAttackStart();
    // The old routine must be stopped before its handle is overwritten, or nothing could stop it
    // any more.
    stopRoutine(_attackCoroutine);
    _attackCoroutine = startRoutine(AttackCoroutine());
}

void LeapingEnemy::OnAttackStart() { SetAttackPose(0.0f); }

// The co_await is what makes this body a coroutine with a Routine to return.
engine::Routine LeapingEnemy::Move() { co_await engine::NextFrame{}; }

engine::Routine LeapingEnemy::NonStopAttackCoroutine() { co_await engine::NextFrame{}; }

void LeapingEnemy::Leap(int direction) {
    _isMoving = true;
    if (engine::RigidBody2D* body = rigidbody2D.get()) {
        body->setVelocity({static_cast<float>(direction) * moveSpeed, jumpHeight});
    }
}

void LeapingEnemy::RunTowardPlayer() {
    _isMoving = true;
    EnemyActions::PushTowardPlayer(*this, moveSpeed);
}

void LeapingEnemy::SetAttackPose(float attack) {
    if (engine::Animator* a = animator.get()) a->setFloat(ConstantsManager::AttackAnimator, attack);
}
