/*
 * Runs the soldier on foot. Input commands mostly set held flags, and the physics step turns those
 * flags into velocity, facing and animation after probing for ground and ladders; jumps, fire and
 * grenades act at once. Weapon and grenade thrower are templates mounted under holder entities and
 * reached through weak handles, so each use checks that they still exist. Parts named in scene
 * data are resolved once, by whichever call needs them first. Taking control links the soldier to
 * input and camera, releases held actions, then arms and dresses him.
 */
#include "game/player/soldier_component.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template_library.h"
#include "engine/tween/tween_manager.h"
#include "game/app/constants_manager.h"
#include "game/app/game_resource_manager.h"
#include "game/app/sound_manager.h"
#include "game/armory/armory_database_manager.h"
#include "game/player/held_controls_manager.h"
#include "game/player/network_manager.h"
#include "game/player/player_arms.h"
#include "game/player/virtual_camera_manager.h"
#include "game/player/player_manager.h"

namespace {
// The first equipped entry's kind. A list without one (a damaged or foreign cloud copy) must
// not stop the stage from starting: the slot falls back to its default kind.
template <class List, class Kind>
Kind EquippedKind(const List& list, Kind fallback, const char* slot) {
    // Each Kind compiles only its own branch, so an entry type needs just the one field that
    // matches. A new kind of gear needs a branch here; without one it would end in the fallback
    // even when something is equipped. The result is returned by value because callers pass
    // temporary lists.
    if (const auto* equipped = ArmoryDatabaseManager::FindEquipped(list)) {
        if constexpr (std::is_same_v<Kind, EnumWeapon>) return equipped->EnumWeapon;
        if constexpr (std::is_same_v<Kind, EnumGrenade>) return equipped->EnumGrenade;
        if constexpr (std::is_same_v<Kind, EnumHead>) return equipped->EnumHead;
        if constexpr (std::is_same_v<Kind, EnumBody>) return equipped->EnumBody;
        if constexpr (std::is_same_v<Kind, EnumArms>) return equipped->EnumArms;
        if constexpr (std::is_same_v<Kind, EnumFeet>) return equipped->EnumFeet;
    }
    engine::Log::warning(std::string("The ") + slot + " list has no equipped entry; using " + ToString(fallback));
    return fallback;
}

// The first component below `root` that is an `Interface`, as a checked handle.
template <class Interface>
engine::Ref<engine::Component> MountedPart(engine::Entity* root) {
    // The interface is not a component type itself, so the cast crosses over to the Component side
    // of the same object, which a Ref can track. When nothing is found the cast of null gives an
    // empty handle.
    return engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(root->getComponentInChildren<Interface>(true)));
}

void DestroyChildren(engine::Entity* holder) {
    if (!holder) return;
    for (const auto& child : holder->children()) engine::Runtime::current().destroy(child.get());
}
}  // namespace

SoldierComponent::SoldierComponent() {
    // Defaults for soldiers whose scene data names no masks; read runs later and may replace them.
    groundLayerMask.bits = engine::Layers::mask({"Ground"});
    ladderLayerMask.bits = engine::Layers::mask({"Ladder"});
}

void SoldierComponent::read(engine::FieldReader& reader) {
    reader.field("moveSpeed", moveSpeed);
    reader.field("climbSpeed", climbSpeed);
    reader.field("jumpHeight", jumpHeight);
    reader.field("springJumpHeight", springJumpHeight);
    reader.field("groundChecker", groundChecker);
    reader.field("ladderLayerMask", ladderLayerMask);
    reader.field("groundLayerMask", groundLayerMask);
    reader.field("groundCheckerDistance", groundCheckerDistance);
    reader.field("dustParticleSystem", dustParticleSystem);
    // The order matters as much as the count: Dress pairs these entries by index with the head,
    // body, feet and arms looks. The check applies only when the field is present, so a soldier
    // without the list is accepted.
    if (reader.field("playerAnimators", playerAnimators) && playerAnimators.size() != 4) {
        reader.fail("playerAnimators", "expected 4 entity paths (head, body, feet, arms)");
    }
    reader.field("spriteRenderers", spriteRenderers);
    reader.field("playerThrowAnimator", playerThrowAnimator);
    reader.field("defaultWeaponTemplate", defaultWeaponTemplate);
    reader.field("machineGunTemplate", machineGunTemplate);
    reader.field("shotGunTemplate", shotGunTemplate);
    reader.field("grenadeLauncherTemplate", grenadeLauncherTemplate);
    reader.field("weaponHolder", weaponHolder);
    reader.field("defaultGrenadeTemplate", defaultGrenadeTemplate);
    reader.field("molotovTemplate", molotovTemplate);
    reader.field("landMineTemplate", landMineTemplate);
    reader.field("grenadeHolder", grenadeHolder);
}

engine::Entity* SoldierComponent::Child(const std::string& path) const {
    // An empty path stands for the soldier's own entity, so an unset part name still resolves to
    // something; null comes back only for a path that leads nowhere.
    if (path.empty()) return &entity();
    return entity().find(path);
}

void SoldierComponent::ResolveParts() {
    if (_partsResolved) return;
    // Set before the lookups and never cleared here, so they run once. A part that was not found
    // stays an empty handle and is skipped by later null checks; it is not searched for again.
    _partsResolved = true;
    _rigidbody2D = entity().getComponent<engine::RigidBody2D>();
    if (engine::Entity* dust = Child(dustParticleSystem)) _dust = dust->getComponent<engine::ParticleEmitter>();
    // Both bounds are needed: the handle array has 4 slots, while the list may be empty.
    for (std::size_t i = 0; i < 4 && i < playerAnimators.size(); ++i) {
        if (engine::Entity* part = Child(playerAnimators[i])) _partAnimators[i] = part->getComponent<engine::Animator>();
    }
    if (engine::Entity* arm = Child(playerThrowAnimator)) _throwAnimator = arm->getComponent<engine::Animator>();
}

void SoldierComponent::onCreate() { ResolveParts(); }

engine::RigidBody2D* SoldierComponent::Body() {
    // Resolves first, so a command that arrives before onCreate still finds the body. Null remains
    // possible when the entity has none.
    ResolveParts();
    return _rigidbody2D.get();
}

// Casts on each call because the handle stores a plain component; a destroyed or never mounted
// weapon gives null, and firing then does nothing.
IPlayerWeapon* SoldierComponent::MountedWeapon() const { return dynamic_cast<IPlayerWeapon*>(_baseWeapon.get()); }

IPlayerGrenadeThrower* SoldierComponent::MountedGrenadeThrower() const {
    return dynamic_cast<IPlayerGrenadeThrower*>(_grenadeThrower.get());
}

engine::Animator* SoldierComponent::PartAnimator(int index) const {
    return index >= 0 && index < 4 ? _partAnimators[index].get() : nullptr;
}

void SoldierComponent::RegisterWithPlayers() {
    ResolveParts();
    PlayerManager::AddPlayerComponent(GetId(), engine::Ref<IPlayerComponent>(this));
}

void SoldierComponent::TakeControl() {
    ResolveParts();
    const std::string id = GetId();
    if (INetworkManager* bus = NetworkManager::Instance()) bus->SetPlayerInputComponent(this);
    VirtualCameraManager::SetCameraFollow(&entity());
    // Clears any press left from before, so the soldier does not start out running or firing.
    StopMovement();

    // Each slot falls back on its own: with no equipped grenade, the equipped weapon is still used
    // together with the default grenade.
    PlayerArmsManager::Arm(
        EquippedKind(ArmoryDatabaseManager::GetArmoryWeaponList(), EnumWeapon::DefaultWeapon, "weapon"),
        EquippedKind(ArmoryDatabaseManager::GetArmoryGrenadeList(), EnumGrenade::DefaultGrenade, "grenade"), id);
    Dress();
}

void SoldierComponent::Dress() {
    // Same order as playerAnimators: head, body, feet, arms. Swapping two rows would put one
    // part's animations on another.
    const AnimatorRef looks[4] = {
        GameResourceManager::GetHeadAnimator(
            EquippedKind(ArmoryDatabaseManager::GetArmoryHeadList(), EnumHead::DefaultHead, "head")),
        GameResourceManager::GetBodyAnimator(
            EquippedKind(ArmoryDatabaseManager::GetArmoryBodyList(), EnumBody::DefaultBody, "body")),
        GameResourceManager::GetFeetAnimator(
            EquippedKind(ArmoryDatabaseManager::GetArmoryFeetList(), EnumFeet::DefaultFeet, "feet")),
        GameResourceManager::GetArmsAnimator(
            EquippedKind(ArmoryDatabaseManager::GetArmoryArmsList(), EnumArms::DefaultArms, "arms")),
    };
    for (int i = 0; i < 4; ++i) {
        engine::Animator* animator = _partAnimators[i].get();
        // A part without an animator, or a look that could not be supplied, keeps the controller
        // it already has.
        if (animator && looks[i]) animator->setController(looks[i].name);
    }
}

// ---------------------------------------------------------------- input commands

void SoldierComponent::MoveLeftDown() { _isMoveLeft = true; }
void SoldierComponent::MoveLeftUp() { _isMoveLeft = false; }
void SoldierComponent::MoveRightDown() { _isMoveRight = true; }
void SoldierComponent::MoveRightUp() { _isMoveRight = false; }

void SoldierComponent::JumpDown() {
    // Uses the ground result of the last physics step, so a press in the air gives no second jump.
    if (_isGrounded) {
        SoundManager::PlaySfx(EnumSound::SfxJump);
        PlayDust();
        // Despite its name, jumpHeight is used as an upward speed: a value of 8 sets the vertical
        // velocity to 8. The horizontal speed is kept.
        if (engine::RigidBody2D* body = Body()) body->setVelocity({body->velocity().x, jumpHeight});
    }
    // Recorded even in the air, because holding jump is also how the soldier climbs a ladder he
    // reaches later.
    _isMoveUp = true;
}

void SoldierComponent::JumpUp() { _isMoveUp = false; }

void SoldierComponent::FireDown() {
    if (IPlayerWeapon* weapon = MountedWeapon()) weapon->FireStart();
}

void SoldierComponent::FireUp() {
    if (IPlayerWeapon* weapon = MountedWeapon()) weapon->FireStop();
}

void SoldierComponent::Grenade() {
    ResolveParts();
    // The throwing arm is animated even when no thrower is mounted; only the throw itself depends
    // on one.
    if (engine::Animator* arm = _throwAnimator.get()) arm->setTrigger(ConstantsManager::ThrowAnimator);
    if (IPlayerGrenadeThrower* thrower = MountedGrenadeThrower()) thrower->ThrowGrenade();
}

void SoldierComponent::SpringJump() {
    SoundManager::PlaySfx(EnumSound::SfxJump);
    PlayDust();
    // Replaces the vertical speed instead of adding to it, so a long fall onto the spring does not
    // weaken the launch. No ground check is made, as the feet sensor has already decided.
    if (engine::RigidBody2D* body = Body()) body->setVelocity({body->velocity().x, springJumpHeight});
}

// ---------------------------------------------------------------- hooks

void SoldierComponent::StopMovement() {
    // Goes through the release commands, so a firing weapon is stopped as well. The body's
    // velocity is not touched here: the next physics step brings the horizontal speed to zero,
    // while a fall continues.
    MoveLeftUp();
    MoveRightUp();
    FireUp();
    JumpUp();
    ResolveParts();
    // Sends the throwing arm its blank trigger in place of a throw.
    if (engine::Animator* arm = _throwAnimator.get()) arm->setTrigger(ConstantsManager::ThrowBlankAnimator);
}

void SoldierComponent::ShowPlayer(bool isShow) {
    // Activated before the rest, so that the controls pressed again below reach an active soldier.
    entity().setActive(isShow);
    if (!isShow) return;
    // Back from a death: still, whatever speed he died with, and the controls still held
    // (dropped by StopMovement) act again.
    StandStill();
    HeldControlsManager::PressHeldAgain();
}

void SoldierComponent::SetPlayerPosition(engine::Vec2 position) {
    // Placed first and then stilled, so no speed from the old place carries him away from the new
    // one.
    entity().setPosition(position);
    StandStill();
}

void SoldierComponent::StandStill() {
    if (engine::RigidBody2D* body = Body()) body->setVelocity({0.0f, 0.0f});
}

engine::Entity* SoldierComponent::GetPlayerTransform() { return &entity(); }

void SoldierComponent::StartImmortal() {
    // The routine handles the immortality flag, and the tweens below handle only the look; neither
    // waits for the other.
    startRoutine(ImmortalRoutine());
    std::vector<engine::SpriteRenderer*> sprites;
    if (spriteRenderers.empty()) {
        entity().getComponentsInChildren(sprites, true);
    } else {
        for (const std::string& path : spriteRenderers) {
            // A path that leads nowhere, or a part without a sprite, is passed over without a log
            // entry.
            if (engine::Entity* part = Child(path)) {
                if (auto* sprite = part->getComponent<engine::SpriteRenderer>()) sprites.push_back(sprite);
            }
        }
    }
    // Each blink is owned by the sprite's entity, so it ends with the soldier.
    for (engine::SpriteRenderer* sprite : sprites) {
        engine::Entity* target = &sprite->entity();
        engine::Tweens::sequence(target)
            .append(engine::Tweens::makeFade(target, 0.0f, BlinkHalfSeconds))
            .append(engine::Tweens::makeFade(target, 1.0f, BlinkHalfSeconds))
            .setLoops(BlinkCount);
    }
}

engine::Routine SoldierComponent::ImmortalRoutine() {
    // The flag belongs to the whole game, not to this soldier's id, and is lowered again after
    // ImmortalTime, 2 seconds.
    PlayerManager::SetIsImmortal(true);
    co_await engine::WaitSeconds{PlayerManager::ImmortalTime};
    PlayerManager::SetIsImmortal(false);
}

const std::string& SoldierComponent::WeaponTemplate(EnumWeapon enumWeapon) const {
    // Shared by all soldiers and overwritten by the next call that needs it, so the returned
    // reference should be copied at once, as SetWeapon does.
    static std::string fallback;
    const std::string* chosen = &defaultWeaponTemplate;
    switch (enumWeapon) {
        case EnumWeapon::GrenadeLauncher: chosen = &grenadeLauncherTemplate; break;
        case EnumWeapon::ShotGun: chosen = &shotGunTemplate; break;
        case EnumWeapon::MachineGun: chosen = &machineGunTemplate; break;
        default: break;
    }
    // A template named in scene data wins; an empty name leads to the standard name for the kind.
    // ShotGun with an empty shotGunTemplate, for example, returns
    // WeaponTemplateName(EnumWeapon::ShotGun), not the default weapon's template.
    if (!chosen->empty()) return *chosen;
    fallback = WeaponTemplateName(enumWeapon);
    return fallback;
}

const std::string& SoldierComponent::GrenadeTemplate(EnumGrenade enumGrenade) const {
    static std::string fallback;
    const std::string* chosen = &defaultGrenadeTemplate;
    switch (enumGrenade) {
        case EnumGrenade::LandMine: chosen = &landMineTemplate; break;
        case EnumGrenade::Molotov: chosen = &molotovTemplate; break;
        default: break;
    }
    if (!chosen->empty()) return *chosen;
    // Works like WeaponTemplate but with a static of its own, so weapon and grenade names do not
    // overwrite each other.
    fallback = GrenadeThrowerTemplateName(enumGrenade);
    return fallback;
}

void SoldierComponent::SetWeapon(EnumWeapon enumWeapon) {
    engine::Entity* holder = Child(weaponHolder);
    // Checked before anything is destroyed, so a soldier without a holder keeps his present state.
    if (!holder) {
        engine::Log::error("Soldier '" + entity().path() + "' has no weapon holder '" + weaponHolder + "'");
        return;
    }
    DestroyChildren(holder);
    // Both handles are emptied before the template check. If the template does not exist, the
    // soldier is left unarmed instead of pointing at the weapon just removed.
    _weaponAnimator.reset();
    _baseWeapon.reset();
    const std::string name = WeaponTemplate(enumWeapon);
    if (!engine::TemplateLibrary::exists(name)) {
        engine::Log::error("No weapon template '" + name + "'");
        return;
    }
    engine::Entity* weapon = engine::Runtime::current().instantiate(name, holder);
    // Kept so that the weapon's animation follows the running, climbing and ground values sent to
    // the body parts.
    _weaponAnimator = weapon->getComponentInChildren<engine::Animator>(true);
    _baseWeapon = MountedPart<IPlayerWeapon>(weapon);
    // Tells the weapon who carries it; this has to be repeated for each newly mounted weapon.
    if (IPlayerWeapon* base = MountedWeapon()) base->SetPlayerComponent(this);
}

void SoldierComponent::SetGrenade(EnumGrenade enumGrenade) {
    engine::Entity* holder = Child(grenadeHolder);
    if (!holder) {
        engine::Log::error("Soldier '" + entity().path() + "' has no grenade holder '" + grenadeHolder + "'");
        return;
    }
    // The old thrower goes before the new name is checked, so an unknown template leaves him
    // without grenades: Grenade then plays the arm animation and throws nothing.
    DestroyChildren(holder);
    _grenadeThrower.reset();
    const std::string name = GrenadeTemplate(enumGrenade);
    if (!engine::TemplateLibrary::exists(name)) {
        engine::Log::error("No grenade thrower template '" + name + "'");
        return;
    }
    engine::Entity* thrower = engine::Runtime::current().instantiate(name, holder);
    _grenadeThrower = MountedPart<IPlayerGrenadeThrower>(thrower);
}

// ---------------------------------------------------------------- physics step

void SoldierComponent::PlayDust() {
    ResolveParts();
    engine::ParticleEmitter* dust = _dust.get();
    // Called on every running step, so a playing emitter is left to finish and not started afresh.
    if (dust && !dust->isPlaying()) dust->play();
}

void SoldierComponent::SetAnimatorsBool(const char* name, bool value) {
    for (auto& part : _partAnimators) {
        if (engine::Animator* a = part.get()) a->setBool(name, value);
    }
    // Weapons come with different animators, so a value is sent only to one that knows the
    // parameter. The body parts get it without this check.
    if (engine::Animator* weapon = _weaponAnimator.get(); weapon && weapon->hasParameter(name)) weapon->setBool(name, value);
}

void SoldierComponent::SetAnimatorsFloat(const char* name, float value) {
    for (auto& part : _partAnimators) {
        if (engine::Animator* a = part.get()) a->setFloat(name, value);
    }
    // The same rule as for the bool values: a weapon lacking the parameter is skipped.
    if (engine::Animator* weapon = _weaponAnimator.get(); weapon && weapon->hasParameter(name)) weapon->setFloat(name, value);
}

void SoldierComponent::onFixedUpdate() {
    ResolveParts();
    engine::PhysicsWorld& physics = engine::Runtime::current().physics();
    const engine::Entity* checker = Child(groundChecker);
    // A checker path that leads nowhere falls back to the soldier's own position, so the probe
    // still runs, but from his origin.
    const engine::Vec2 probe = checker ? checker->position() : entity().position();
    // Ground and ladder are probed at the same point and radius, and both can be true at the foot
    // of a ladder. JumpDown reads this result between steps.
    _isGrounded = physics.overlapsCircle(probe, groundCheckerDistance, groundLayerMask.bits);
    _isLaddered = physics.overlapsCircle(probe, groundCheckerDistance, ladderLayerMask.bits);
    SetAnimatorsBool(ConstantsManager::IsGroundedAnimator, _isGrounded);
    SetAnimatorsBool(ConstantsManager::IsLadderedAnimator, _isLaddered);

    // Opposite buttons cancel out: he stands still, keeps the way he faced and raises no dust.
    if (_isMoveLeft && _isMoveRight) {
        _moveX = 0.0f;
    } else if (_isMoveLeft) {
        _moveX = -moveSpeed;
        // Facing is done by mirroring the entity, which turns everything below it too, including
        // the mounted weapon. It replaces the whole local scale, so another size set on this
        // entity would be lost.
        entity().setLocalScale({-1.0f, 1.0f});
        PlayDust();
    } else if (_isMoveRight) {
        _moveX = moveSpeed;
        entity().setLocalScale({1.0f, 1.0f});
        PlayDust();
    } else {
        _moveX = 0.0f;
    }
    engine::RigidBody2D* body = Body();
    // The horizontal speed is rewritten on every step, so a sideways push from elsewhere lasts
    // only until the next one. The vertical speed is carried over, which keeps jumps and falls
    // intact.
    if (body) body->setVelocity({_moveX, body->velocity().y});
    // The animators get the size of the speed without its sign: running left at -3 sends 3.
    SetAnimatorsFloat(ConstantsManager::RunAnimator, std::fabs(_moveX));

    if (_isGrounded) {
        // The flag is true while he stands on the ground, contrary to what its name suggests. It
        // is set on the first grounded step and cleared in the air, so dust rises once for each
        // landing.
        if (!_isOnAir) {
            _isOnAir = true;
            PlayDust();
        }
    } else {
        _isOnAir = false;
    }

    if (_isLaddered && _isMoveUp) {
        // Sets the climbing speed after the horizontal velocity was written, so he can move
        // sideways while climbing. It also replaces the speed of a jump started at the foot of the
        // ladder.
        if (body) body->setVelocity({body->velocity().x, climbSpeed});
        SetAnimatorsFloat(ConstantsManager::ClimbAnimator, std::fabs(climbSpeed));
        return;
    }
    // On a ladder off the ground with jump released, the climb value is left as it was. It returns
    // to 0 only once he stands on the ground or leaves the ladder. His vertical speed is not held
    // here, so the body moves as physics takes it.
    if (_isLaddered && !_isGrounded) return;
    SetAnimatorsFloat(ConstantsManager::ClimbAnimator, 0.0f);
}
