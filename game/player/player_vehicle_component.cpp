/*
 * Gives both vehicles their shared life as the player: at start the vehicle registers, takes input
 * and camera, comes to rest and has its equipped arms shown. Later calls arrive through the player
 * registry, to hide it, show it or make it immortal for a while. Movement itself is left to the
 * derived classes, which use Body and StandStill.
 */
#include "game/player/player_vehicle_component.h"

#include "engine/core/entity.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "game/app/constants_manager.h"
#include "game/app/effects_manager.h"
#include "game/armory/armory_database_manager.h"
#include "game/player/network_manager.h"
#include "game/player/player_arms.h"
#include "game/player/player_manager.h"
#include "game/player/virtual_camera_manager.h"

// The derived read methods call this first; without that call spriteRenderers would stay empty and
// every sprite would blink.
void PlayerVehicleComponent::read(engine::FieldReader& reader) { reader.field("spriteRenderers", spriteRenderers); }

std::string PlayerVehicleComponent::GetId() { return ConstantsManager::LocalPlayerId; }

engine::RigidBody2D* PlayerVehicleComponent::Body() {
    // Found on first use and kept as a handle, then looked up again if that handle is empty.
    // Callers must still expect null when the entity has no rigid body.
    if (!_body) _body = entity().getComponent<engine::RigidBody2D>();
    return _body.get();
}

void PlayerVehicleComponent::StandStill() {
    if (engine::RigidBody2D* body = Body()) body->setVelocity({0.0f, 0.0f});
}

void PlayerVehicleComponent::onStart() {
    const std::string id = GetId();
    // AddPlayerComponent would ignore a second player without a word, so the check is made here to
    // log it. The vehicle still takes the input and the camera in that case.
    if (PlayerManager::IsRegistered(id)) {
        engine::Log::warning("Vehicle " + entity().path() + " not registered: a player is already registered as \"" +
                             id + "\"");
    } else {
        PlayerManager::AddPlayerComponent(id, engine::Ref<IPlayerComponent>(this));
    }
    if (INetworkManager* bus = NetworkManager::Instance()) bus->SetPlayerInputComponent(this);
    VirtualCameraManager::SetCameraFollow(&entity());
    // Virtual, so the chopper also levels its nose and the submarine also drops its thrust.
    StopMovement();
    ArmWithEquipped();
}

void PlayerVehicleComponent::ArmWithEquipped() {
    // The named locals keep both lists alive while the pointers found through them are in use.
    const ArmoryWeaponListModel weapons = ArmoryDatabaseManager::GetArmoryWeaponList();
    const ArmoryGrenadeListModel grenades = ArmoryDatabaseManager::GetArmoryGrenadeList();
    const ArmoryWeaponModel* weapon = ArmoryDatabaseManager::FindEquipped(weapons);
    const ArmoryGrenadeModel* grenade = ArmoryDatabaseManager::FindEquipped(grenades);
    // One missing entry is enough to skip both, and the warning names the weapon first when
    // neither is equipped.
    if (!weapon || !grenade) {
        engine::Log::warning(std::string("Vehicle ") + entity().path() + ": no equipped " + (weapon ? "grenade" : "weapon") +
                             "; the ammunition is not shown");
        return;
    }
    PlayerArmsManager::Arm(weapon->EnumWeapon, grenade->EnumGrenade, GetId());
}

void PlayerVehicleComponent::ShowPlayer(bool isShow) {
    // The effect is placed while the entity is still active, before it is hidden.
    if (!isShow) EffectsManager::ShowEffect(EnumEffects::Explosion, &entity());
    entity().setActive(isShow);
}

engine::Entity* PlayerVehicleComponent::GetPlayerTransform() { return &entity(); }

void PlayerVehicleComponent::StartImmortal() {
    startRoutine(ImmortalRoutine());
    std::vector<engine::SpriteRenderer*> sprites;
    if (spriteRenderers.empty()) {
        entity().getComponentsInChildren(sprites, true);
    } else {
        for (const std::string& path : spriteRenderers) {
            engine::Entity* part = path.empty() ? &entity() : entity().find(path);
            if (!part) {
                engine::Log::error("Vehicle " + entity().path() + ": no sprite part \"" + path + "\"");
                // A bad path costs only its own sprite; the others still blink.
                continue;
            }
            if (auto* sprite = part->getComponent<engine::SpriteRenderer>()) sprites.push_back(sprite);
        }
    }
    // Each blink is owned by the sprite's entity, so it ends with the vehicle.
    for (engine::SpriteRenderer* sprite : sprites) {
        engine::Entity* target = &sprite->entity();
        // One loop fades out for 0.1 s and back in for 0.1 s, so 10 loops take 2 s, the same as
        // PlayerManager::ImmortalTime. Change these values together, or the blinking will no
        // longer match the protection.
        engine::Tweens::sequence(target)
            .append(engine::Tweens::makeFade(target, 0.0f, BlinkHalfSeconds))
            .append(engine::Tweens::makeFade(target, 1.0f, BlinkHalfSeconds))
            .setLoops(BlinkCount);
    }
}

engine::Routine PlayerVehicleComponent::ImmortalRoutine() {
    PlayerManager::SetIsImmortal(true);
    co_await engine::WaitSeconds{PlayerManager::ImmortalTime};
    PlayerManager::SetIsImmortal(false);
}
