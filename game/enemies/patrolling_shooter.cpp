/*
 * Gives a foot enemy a patrol and the building blocks of a shooting attack. Move walks one
 * PatrolLeg, rests and starts itself again, while StandAndAim ends that chain and turns to the
 * player, after which a derived kind can call Shoot. The chain hangs on _moveCoroutine, the handle
 * through which it is stopped.
 */
#include "game/enemies/patrolling_shooter.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"

void PatrollingShooter::read(engine::FieldReader& fields) {
    FootEnemy::read(fields);
    fields.field("weaponFire", weaponFirePath_);
    fields.field("moveDuration", moveDuration);
    fields.field("moveSpeed", moveSpeed);
    fields.field("bulletPool", bulletPoolPath_);
}

void PatrollingShooter::onCreate() {
    FootEnemy::onCreate();
    ResolveShooterParts();
}

void PatrollingShooter::onStart() {
    ResolveShooterParts();
    FootEnemy::onStart();
}

void PatrollingShooter::ResolveShooterParts() {
    if (!weaponFire) weaponFire = EnemyParts::Find<engine::Animator>(entity(), weaponFirePath_, "weaponFire");
    if (!bulletPool) bulletPool = EnemyParts::FindEntity(entity(), bulletPoolPath_, "bulletPool");
}

engine::Routine PatrollingShooter::Move() {
    co_await PatrolLeg();
    // With a moveDuration of 2 the walk lasts from 0 to 2 seconds, the rest 2 + 2 = 4 seconds, and
    // the next leg starts at 6.
    co_await engine::WaitSeconds{moveDuration + PatrolRest};
    // The new handle must replace the finished one, or StandAndAim would stop a routine that is
    // already over.
    _moveCoroutine = startRoutine(Move());
}

engine::Routine PatrollingShooter::PatrolLeg() {
    const bool rightward = !_isMoveTarget;
    SetMoving(true);
    entity().setLocalScale({rightward ? 1.0f : -1.0f, 1.0f});
    if (engine::RigidBody2D* body = rigidbody2D.get()) {
        // Only the horizontal speed is replaced, so a fall under way continues.
        body->setVelocity({rightward ? moveSpeed : -moveSpeed, body->velocity().y});
    }
    co_await engine::WaitSeconds{moveDuration};
    EnemyActions::Stop(*this);
    SetMoving(false);
    // Recorded only once the leg is complete; a leg cut short leaves the direction unchanged.
    _isMoveTarget = rightward;
}

engine::Routine PatrollingShooter::StandAndAim() {
    // Stopped first, or a pending leg could set the body moving again during the aim.
    stopRoutine(_moveCoroutine);
    EnemyActions::Stop(*this);
    SetMoving(false);
    co_await engine::WaitSeconds{attackDelay};
    FacePlayer();
}

void PatrollingShooter::Shoot() {
    EnemyActions::PoolShot(bulletPool.get(), {weaponFire.get(), animator.get()}, ConstantsManager::FireAnimator);
}
