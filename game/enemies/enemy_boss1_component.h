#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/base_enemy.h"

namespace engine {
class Animator;
class Entity;
}  // namespace engine

// The first boss: once he has noticed the player he attacks without pause, each attack drawn
// at random from the seeded source (machine gun, charge, grenades, jump), each after a wait of
// attackDelay. His death wins the stage. Between his own moves he holds his ground, so the
// player cannot push him about.
//
// Scene data names "weaponFire" (the entity whose animator plays the muzzle flash),
// "bulletPool" and "grenadePool" (entities whose children are the projectiles) by path.
class EnemyBoss1Component : public BaseEnemy {
public:
    enum class Attack { MachineGun = 0, Charge = 1, Grenades = 2, Jump = 3 };
    static constexpr int AttackCount = 4;
    static constexpr int MachineGunShots = 10;
    static constexpr float MachineGunInterval = 0.15f;
    static constexpr int GrenadeThrows = 3;
    static constexpr float GrenadeInterval = 0.5f;
    static constexpr float ShakeDuration = 0.3f;

    engine::Ref<engine::Animator> weaponFire;
    float moveDuration = 1.0f;
    float jumpDuration = 1.0f;
    engine::Ref<engine::Entity> bulletPool;
    engine::Ref<engine::Entity> grenadePool;
    float jumpHeight = 10.0f;
    float jumpSpeed = 4.0f;
    float moveSpeed = 6.0f;

    // One draw of the seeded random source, each attack as likely as the others.
    static Attack DrawAttack();

    // At 0 health or less: the one death of this life (sound, one kill, gone), then the
    // stage won. Further lethal hits in the same step count nothing.
    void CheckEnemyHp() override;
    // Shakes the follow camera (for the events of his animation clips).
    void ShakeCamera();
    // Called by animation events by name.
    bool onAnimationEvent(const std::string& method) override;

    // The attack being made now, or the last one made.
    Attack CurrentAttack() const { return _attack; }
    int AttacksStarted() const { return _attacksStarted; }

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    // The ground test, then the hold while standing.
    void onFixedUpdate() override;

protected:
    engine::Routine Move() override;
    engine::Routine NonStopAttackCoroutine() override;

private:
    engine::Routine RandomAction();
    engine::Routine MachineGunAttack();
    engine::Routine ChargeAttack();
    engine::Routine GrenadeAttack();
    engine::Routine JumpAttack();
    void SetAnimatorFloat(const char* name, float value);
    void ResolveBossParts();

    std::string weaponFirePath_;
    std::string bulletPoolPath_;
    std::string grenadePoolPath_;
    Attack _attack = Attack::MachineGun;
    int _attacksStarted = 0;
    // Charging or in a jump: the body keeps the speed it was given.
    bool _isMoving = false;
};
