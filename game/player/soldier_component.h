#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/field_reader.h"
#include "game/player/base_player_input_component.h"
#include "game/player/i_player_component.h"

namespace engine {
class Animator;
class Entity;
class ParticleEmitter;
class RigidBody2D;
}  // namespace engine
class IPlayerWeapon;
class IPlayerGrenadeThrower;

// The soldier on foot as the campaign soldier (PlayerComponent) and the arena character share it.
// Input commands only set flags; each physics step probes the ground and ladders at the feet,
// sets the horizontal velocity (no inertia), plays the dust, handles landing and climbing, and
// drives the body-part animators.
//
// Scene data names children by entity path from the soldier: `groundChecker`, `weaponHolder`,
// `grenadeHolder`, `dustParticleSystem`, `playerThrowAnimator`, and the four `playerAnimators`
// (head, body, feet, arms). `spriteRenderers` lists the paths whose sprites blink while
// immortal; left empty, every sprite of the soldier blinks.
class SoldierComponent : public BasePlayerInputComponent, public IPlayerComponent {
public:
    static constexpr int BlinkCount = 10;
    static constexpr float BlinkHalfSeconds = 0.1f;

    float moveSpeed = 5.0f;
    float climbSpeed = 3.0f;
    float jumpHeight = 11.0f;
    float springJumpHeight = 17.0f;
    std::string groundChecker = "GroundChecker";
    engine::LayerMask ladderLayerMask;
    engine::LayerMask groundLayerMask;
    float groundCheckerDistance = 0.15f;
    std::string dustParticleSystem = "Dust";
    std::vector<std::string> playerAnimators{"Head", "Body", "Feet", "Arms"};
    std::vector<std::string> spriteRenderers;
    std::string playerThrowAnimator = "Throw";
    std::string defaultWeaponTemplate, machineGunTemplate, shotGunTemplate, grenadeLauncherTemplate;
    std::string weaponHolder = "WeaponHolder";
    std::string defaultGrenadeTemplate, molotovTemplate, landMineTemplate;
    std::string grenadeHolder = "GrenadeHolder";

    SoldierComponent();

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onFixedUpdate() override;

    // Input commands.
    void MoveLeftDown() override;
    void MoveLeftUp() override;
    void MoveRightDown() override;
    void MoveRightUp() override;
    void JumpDown() override;
    void JumpUp() override;
    void FireDown() override;
    void FireUp() override;
    void Grenade() override;

    // Hooks of the player registry.
    void StartImmortal() override;
    void StopMovement() override;
    void ShowPlayer(bool isShow) override;
    void SetPlayerPosition(engine::Vec2 position) override;
    engine::Entity* GetPlayerTransform() override;
    void SetWeapon(EnumWeapon enumWeapon) override;
    void SetGrenade(EnumGrenade enumGrenade) override;

    // The feet touched a spring: launched upwards, on the ground or not.
    virtual void SpringJump();

    bool IsGrounded() const { return _isGrounded; }
    bool IsLaddered() const { return _isLaddered; }
    bool IsMoveLeft() const { return _isMoveLeft; }
    bool IsMoveRight() const { return _isMoveRight; }
    bool IsMoveUp() const { return _isMoveUp; }
    float MoveX() const { return _moveX; }
    IPlayerWeapon* MountedWeapon() const;
    IPlayerGrenadeThrower* MountedGrenadeThrower() const;
    engine::Animator* WeaponAnimator() const { return _weaponAnimator.get(); }
    engine::Animator* PartAnimator(int index) const;
    engine::Animator* ThrowAnimator() const { return _throwAnimator.get(); }

protected:
    // The start of a soldier, in two parts: the registration under its id, then taking the input,
    // the camera and the equipped weapon, grenade and gear.
    void RegisterWithPlayers();
    void TakeControl();
    // The four body-part animation sets from the equipped gear.
    void Dress();
    void ResolveParts();

private:
    engine::Routine ImmortalRoutine();
    void PlayDust();
    void StandStill();
    void SetAnimatorsBool(const char* name, bool value);
    void SetAnimatorsFloat(const char* name, float value);
    engine::Entity* Child(const std::string& path) const;
    engine::RigidBody2D* Body();
    const std::string& WeaponTemplate(EnumWeapon enumWeapon) const;
    const std::string& GrenadeTemplate(EnumGrenade enumGrenade) const;

    engine::Ref<engine::RigidBody2D> _rigidbody2D;
    engine::Ref<engine::ParticleEmitter> _dust;
    engine::Ref<engine::Animator> _partAnimators[4];
    engine::Ref<engine::Animator> _throwAnimator;
    engine::Ref<engine::Animator> _weaponAnimator;
    engine::Ref<engine::Component> _baseWeapon;
    engine::Ref<engine::Component> _grenadeThrower;
    bool _partsResolved = false;

    bool _isMoveLeft = false;
    bool _isMoveRight = false;
    bool _isMoveUp = false;
    float _moveX = 0.0f;
    bool _isGrounded = false;
    bool _isLaddered = false;
    bool _isOnAir = false;  // true when the previous step found ground; drives the landing puff
};
