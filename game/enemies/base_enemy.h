#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/field_reader.h"
#include "game/app/constants_manager.h"

namespace engine {
class Animator;
class Entity;
class RigidBody2D;
}  // namespace engine
class PlayerDetector;

// What every ordinary enemy and the first boss share: health, hits from the player's
// projectiles and blasts, death counted as a kill, the detection zone, facing the player and
// the ground test. A kind supplies its idle routine (Move) and its attack cycle
// (NonStopAttackCoroutine).
//
// Scene data names the parts by path below the enemy's entity: "groundChecker" and
// "playerDetector" (the entity carrying the PlayerDetector); "rigidbody2D" and "animator" may
// be given too, otherwise the enemy's own body and its first animator are used.
class BaseEnemy : public engine::Component {
public:
    engine::Ref<engine::Entity> groundChecker;
    engine::LayerMask groundLayerMask;
    float groundCheckerDistance = 0.1f;
    float enemyHp = 1.0f;
    engine::Ref<PlayerDetector> playerDetector;
    engine::Ref<engine::RigidBody2D> rigidbody2D;
    engine::Ref<engine::Animator> animator;
    float attackDelay = 1.0f;

    // Full health again, and able to die again (pools call it before reusing a dead enemy).
    // Kinds with more state of their own per life extend it.
    virtual void Reset();
    // Starts the attack cycle at once, as if the player had been detected. Keeps _playerId.
    void ForceAttack();
    // One hit: the blood splat, the damage taken, then the death check.
    void Damage(float damage);
    // Turns toward the player in _playerId: mirrored when the player is to the left.
    void FacePlayer();
    // At 0 health or less: the death sound, one kill counted, the entity deactivated.
    virtual void CheckEnemyHp();

    float GetEnemyHp() const { return _enemyHp; }
    bool IsPlayerDetected() const { return _isPlayerDetected; }
    bool IsNonStopAttack() const { return _isNonStopAttack; }
    bool IsGrounded() const { return _isGrounded; }
    const std::string& GetPlayerId() const { return _playerId; }

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    // The ground test; kinds that replace it call CheckGround() themselves.
    void onFixedUpdate() override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

protected:
    virtual engine::Routine NonStopAttackCoroutine() = 0;
    virtual engine::Routine Move() = 0;

    // Overlaps the ground circle at groundChecker; stores and returns the result.
    bool CheckGround();
    // The death itself, at most once until Reset() or the next activation. True when it died now.
    bool Die();

    bool _isGrounded = false;
    float _enemyHp = 0.0f;
    engine::RoutineHandle _moveCoroutine;
    bool _isPlayerDetected = false;
    bool _isNonStopAttack = false;
    // Until a detection zone reports someone, the enemy faces and chases the local player.
    std::string _playerId = ConstantsManager::LocalPlayerId;

private:
    void ResolveParts();
    void OnHit(engine::Entity* other);
    void OnPlayerDetect(const std::string& playerId);
    void OnPlayerExitDetect(const std::string& playerId);

    std::string groundCheckerPath_;
    std::string playerDetectorPath_;
    std::string rigidbody2DPath_;
    std::string animatorPath_;
    bool _isDead = false;
};
