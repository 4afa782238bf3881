/*
 * Runs the first boss's endless round of attacks on top of BaseEnemy. NonStopAttackCoroutine stops
 * the body, faces the player, awaits one attack drawn by RandomAction and then starts itself
 * again. The attacks and the fixed step share _isMoving: while it is false, each fixed step stops
 * the body, so an attack that moves him has to raise the flag for as long as its speed should last
 * and lower it afterwards.
 */
#include "game/enemies/enemy_boss1_component.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/random.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"
#include "game/player/player_manager.h"
#include "game/player/virtual_camera_manager.h"
#include "game/stage/game_over_manager.h"

namespace {
constexpr const char* kGrenadeAnimator = "Grenade";
constexpr const char* kShakeEvent = "ShakeCamera";
}  // namespace

EnemyBoss1Component::Attack EnemyBoss1Component::DrawAttack() {
    // The cast relies on the enum values running from 0 to AttackCount - 1 without gaps; a new
    // attack needs AttackCount raised and a case in RandomAction.
    return static_cast<Attack>(engine::Random::range(0, AttackCount));
}

void EnemyBoss1Component::read(engine::FieldReader& fields) {
    BaseEnemy::read(fields);
    fields.field("weaponFire", weaponFirePath_);
    fields.field("moveDuration", moveDuration);
    fields.field("jumpDuration", jumpDuration);
    fields.field("bulletPool", bulletPoolPath_);
    fields.field("grenadePool", grenadePoolPath_);
    fields.field("jumpHeight", jumpHeight);
    fields.field("jumpSpeed", jumpSpeed);
    fields.field("moveSpeed", moveSpeed);
}

void EnemyBoss1Component::onCreate() {
    BaseEnemy::onCreate();
    ResolveBossParts();
}

void EnemyBoss1Component::onEnable() {
    BaseEnemy::onEnable();
    // If a charge or jump is cut off before its last lines, the flag is still true; left so, the
    // fixed step would no longer hold him after he is enabled again.
    _isMoving = false;
}

void EnemyBoss1Component::onStart() {
    ResolveBossParts();
    BaseEnemy::onStart();
}

void EnemyBoss1Component::ResolveBossParts() {
    // Called from both onCreate and onStart. Each reference is looked up only while it is empty,
    // so a part already set is kept and one missing at creation gets a second try.
    if (!weaponFire) weaponFire = EnemyParts::Find<engine::Animator>(entity(), weaponFirePath_, "weaponFire");
    if (!bulletPool) bulletPool = EnemyParts::FindEntity(entity(), bulletPoolPath_, "bulletPool");
    if (!grenadePool) grenadePool = EnemyParts::FindEntity(entity(), grenadePoolPath_, "grenadePool");
}

void EnemyBoss1Component::onFixedUpdate() {
    BaseEnemy::onFixedUpdate();
    // Charge and jump set their velocity once, so without this test the next fixed step would stop
    // them.
    if (!_isMoving) EnemyActions::Stop(*this);
}

void EnemyBoss1Component::CheckEnemyHp() {
    if (_enemyHp > 0.0f) return;
    if (Die()) GameOverManager::MissionSuccess();
}

void EnemyBoss1Component::ShakeCamera() { VirtualCameraManager::Shake(ShakeDuration); }

bool EnemyBoss1Component::onAnimationEvent(const std::string& method) {
    // Other event names are answered with false here and are not passed on to BaseEnemy.
    if (method != kShakeEvent) return false;
    ShakeCamera();
    return true;
}

void EnemyBoss1Component::SetAnimatorFloat(const char* name, float value) {
    if (engine::Animator* a = animator.get()) a->setFloat(name, value);
}

engine::Routine EnemyBoss1Component::Move() { co_await engine::NextFrame{}; }

engine::Routine EnemyBoss1Component::NonStopAttackCoroutine() {
    const EnemyCycle cycle;
    EnemyActions::Stop(*this);
    stopRoutine(_moveCoroutine);
    FacePlayer();
    co_await RandomAction();
    // The lambda begins this same coroutine anew, which keeps the attacks coming; the pause
    // between them is the attackDelay wait that opens each attack.
    co_await RestartCycle(*this, cycle, [this] { return NonStopAttackCoroutine(); });
}

engine::Routine EnemyBoss1Component::RandomAction() {
    _attack = DrawAttack();
    // Counted before the attack's opening wait, so an attack cut off during attackDelay is
    // included.
    ++_attacksStarted;
    switch (_attack) {
        case Attack::MachineGun: co_await MachineGunAttack(); break;
        case Attack::Charge: co_await ChargeAttack(); break;
        case Attack::Grenades: co_await GrenadeAttack(); break;
        case Attack::Jump: co_await JumpAttack(); break;
    }
    // After a charge or jump the body may still carry speed; this stops it now instead of at the
    // next fixed step.
    EnemyActions::Stop(*this);
}

engine::Routine EnemyBoss1Component::MachineGunAttack() {
    co_await engine::WaitSeconds{attackDelay};
    // A wait follows each shot, the last included, so the burst takes 10 x 0.15 = 1.5 seconds
    // after attackDelay.
    for (int shot = 0; shot < MachineGunShots; ++shot) {
        EnemyActions::PoolShot(bulletPool.get(), {weaponFire.get(), animator.get()}, ConstantsManager::FireAnimator);
        co_await engine::WaitSeconds{MachineGunInterval};
    }
}

engine::Routine EnemyBoss1Component::ChargeAttack() {
    co_await engine::WaitSeconds{attackDelay};
    SetAnimatorFloat(ConstantsManager::RunAnimator, 1.0f);
    // The player may have changed sides during attackDelay, so the facing from the start of the
    // round is renewed.
    FacePlayer();
    _isMoving = true;
    // Pushed once: the charge does not turn round if the player gets behind him before
    // moveDuration is over.
    EnemyActions::PushTowardPlayer(*this, moveSpeed);
    co_await engine::WaitSeconds{moveDuration};
    _isMoving = false;
    SetAnimatorFloat(ConstantsManager::RunAnimator, 0.0f);
}

engine::Routine EnemyBoss1Component::GrenadeAttack() {
    co_await engine::WaitSeconds{attackDelay};
    for (int throwIndex = 0; throwIndex < GrenadeThrows; ++throwIndex) {
        // Waiting before every throw but the first gives 2 x 0.5 = 1 second for three throws, with
        // no idle time after the last.
        if (throwIndex > 0) co_await engine::WaitSeconds{GrenadeInterval};
        FacePlayer();
        EnemyActions::PoolShot(grenadePool.get(), {animator.get()}, kGrenadeAnimator);
    }
}

engine::Routine EnemyBoss1Component::JumpAttack() {
    co_await engine::WaitSeconds{attackDelay};
    SetAnimatorFloat(ConstantsManager::JumpAnimator, 1.0f);
    FacePlayer();
    if (engine::RigidBody2D* body = rigidbody2D.get()) {
        const engine::Entity* player =
            PlayerManager::IsRegistered(_playerId) ? PlayerManager::GetPlayerTransform(_playerId) : nullptr;
        const bool playerOnRight = player && player->position().x > entity().position().x;
        _isMoving = true;
        // jumpHeight is used as the upward speed. With the defaults, a boss at x = 8 and a player
        // at x = 5 give (-4, 10); an equal x or no registered player also sends him left.
        body->setVelocity({playerOnRight ? jumpSpeed : -jumpSpeed, jumpHeight});
    }
    // The jump ends by the clock, not by landing, so jumpDuration has to suit the flight that
    // jumpHeight gives.
    co_await engine::WaitSeconds{jumpDuration};
    _isMoving = false;
    SetAnimatorFloat(ConstantsManager::JumpAnimator, 0.0f);
}
