/*
 * Runs the life of an enemy from finding its parts to its death. onCreate sets the health, and
 * onStart connects the detector callbacks and starts the Move routine. Detection starts the attack
 * cycle, while contacts pass through OnHit to the health check and Die. Derived kinds supply the
 * routines and share the health, detection flags and player id kept here.
 */
#include "game/enemies/base_enemy.h"

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"
#include "game/enemies/enemy_hit.h"
#include "game/enemies/player_detector.h"
#include "game/player/player_manager.h"
#include "game/stage/level_reward_manager.h"

namespace {

// An empty path is a part left unset and returns null silently; only a path that leads nowhere is
// logged.
engine::Entity* FindPart(engine::Entity& self, const std::string& path, const char* field) {
    if (path.empty()) return nullptr;
    if (engine::Entity* found = self.find(path)) return found;
    engine::Log::error("Enemy " + self.path() + ": no entity \"" + path + "\" for " + field);
    return nullptr;
}

}  // namespace

void BaseEnemy::read(engine::FieldReader& fields) {
    fields.field("groundChecker", groundCheckerPath_);
    fields.field("groundLayerMask", groundLayerMask);
    fields.field("groundCheckerDistance", groundCheckerDistance);
    fields.field("enemyHp", enemyHp);
    fields.field("playerDetector", playerDetectorPath_);
    fields.field("rigidbody2D", rigidbody2DPath_);
    fields.field("animator", animatorPath_);
    fields.field("attackDelay", attackDelay);
}

void BaseEnemy::onCreate() {
    // Hits reduce this copy, so enemyHp keeps the full value that Reset() restores.
    _enemyHp = enemyHp;
    ResolveParts();
}

// Runs from both onCreate and onStart: references already set are kept, and parts still missing
// get a second try.
void BaseEnemy::ResolveParts() {
    engine::Entity& self = entity();
    if (!groundChecker) {
        if (engine::Entity* found = FindPart(self, groundCheckerPath_, "groundChecker")) groundChecker = found;
    }
    if (!playerDetector) {
        if (engine::Entity* found = FindPart(self, playerDetectorPath_, "playerDetector")) {
            playerDetector = found->getComponent<PlayerDetector>();
            if (!playerDetector) engine::Log::error("Enemy " + self.path() + ": " + found->path() + " has no PlayerDetector");
        } else if (playerDetectorPath_.empty()) {
            playerDetector = self.getComponentInChildren<PlayerDetector>(true);
        }
    }
    if (!rigidbody2D) {
        engine::Entity* holder = rigidbody2DPath_.empty() ? &self : FindPart(self, rigidbody2DPath_, "rigidbody2D");
        if (holder) rigidbody2D = holder->getComponent<engine::RigidBody2D>();
    }
    if (!animator) {
        engine::Entity* holder = animatorPath_.empty() ? &self : FindPart(self, animatorPath_, "animator");
        if (holder) animator = holder->getComponentInChildren<engine::Animator>(true);
    }
}

void BaseEnemy::onEnable() { _isDead = false; }

void BaseEnemy::onStart() {
    ResolveParts();
    if (PlayerDetector* detector = playerDetector.get()) {
        // The detector's callbacks may outlive this enemy, so they hold a weak reference and do
        // nothing once it is gone.
        engine::Ref<BaseEnemy> self(this);
        detector->SetOnPlayerDetect([self](const std::string& id) {
            if (BaseEnemy* enemy = self.get()) enemy->OnPlayerDetect(id);
        });
        detector->SetOnPlayerExitDetect([self](const std::string& id) {
            if (BaseEnemy* enemy = self.get()) enemy->OnPlayerExitDetect(id);
        });
    }
    _moveCoroutine = startRoutine(Move());
}

void BaseEnemy::onFixedUpdate() { CheckGround(); }

bool BaseEnemy::CheckGround() {
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    if (!runtime) return _isGrounded = false;
    engine::Entity* at = groundChecker.get();
    // Without a groundChecker the circle is centred on the enemy's own position.
    const engine::Vec2 centre = at ? at->position() : entity().position();
    _isGrounded = runtime->physics().overlapsCircle(centre, groundCheckerDistance, groundLayerMask.bits);
    return _isGrounded;
}

void BaseEnemy::Reset() {
    _enemyHp = enemyHp;
    _isDead = false;
}

void BaseEnemy::ForceAttack() {
    _isPlayerDetected = true;
    // Setting the flag keeps a later detection from starting a second cycle beside this one.
    _isNonStopAttack = true;
    startRoutine(NonStopAttackCoroutine());
}

void BaseEnemy::OnPlayerDetect(const std::string& playerId) {
    // A zone placed outside a dead (inactive) enemy must not wake it.
    if (!isActiveAndEnabled()) return;
    _isPlayerDetected = true;
    _playerId = playerId;
    // The player id is updated before this return, so a cycle already running turns to the latest
    // player detected.
    if (_isNonStopAttack) return;
    _isNonStopAttack = true;
    startRoutine(NonStopAttackCoroutine());
}

void BaseEnemy::OnPlayerExitDetect(const std::string& playerId) {
    // Only the flag drops here; a running attack routine is not stopped by this call.
    _isPlayerDetected = false;
    _playerId = playerId;
}

void BaseEnemy::onTriggerEnter(const engine::Contact2D& contact) { OnHit(contact.other); }
void BaseEnemy::onCollisionEnter(const engine::Contact2D& contact) { OnHit(contact.other); }

void BaseEnemy::OnHit(engine::Entity* other) {
    if (!other) return;
    const EnemyHit hit = ReadEnemyHit(*other, entity());
    if (hit.damage) Damage(*hit.damage);
    // A hit can carry both damage and a kill. If the damage was already fatal, the second check
    // reaches Die, which returns at once.
    if (hit.kills) {
        _enemyHp = 0.0f;
        CheckEnemyHp();
    }
}

void BaseEnemy::Damage(float damage) {
    EffectsManager::ShowEffect(EnumEffects::BloodSplat, &entity());
    _enemyHp -= damage;
    CheckEnemyHp();
}

void BaseEnemy::CheckEnemyHp() {
    if (_enemyHp <= 0.0f) Die();
}

bool BaseEnemy::Die() {
    if (_isDead) return false;
    // Set before the other effects, so further hits in the same physics step cannot count another
    // kill.
    _isDead = true;
    SoundManager::Play3DSfx(EnumSound::SfxBloodSplat, &entity());
    LevelRewardManager::AddEnemy();
    entity().setActive(false);
    return true;
}

void BaseEnemy::FacePlayer() {
    // No live character under that id (the arena player left): keep the current facing.
    if (!PlayerManager::IsRegistered(_playerId)) return;
    engine::Entity* player = PlayerManager::GetPlayerTransform(_playerId);
    if (!player) return;
    // With the player at x = 2 and the enemy at x = 5, the x scale becomes -1; equal positions
    // give 1. Both axes are overwritten, so another scale set on this entity is lost.
    const bool playerOnLeft = player->position().x < entity().position().x;
    entity().setLocalScale({playerOnLeft ? -1.0f : 1.0f, 1.0f});
}
