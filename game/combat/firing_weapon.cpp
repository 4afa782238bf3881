#include "game/combat/firing_weapon.h"

#include "engine/scene/field_reader.h"
#include "engine/time/time.h"
#include "game/combat/weapon_manager.h"
#include "game/player/base_player_input_component.h"
#include "game/player/i_player_component.h"

void FiringWeapon::read(engine::FieldReader& reader) {
    BaseWeapon::read(reader);
    reader.field("fireRate", fireRate);
}

void FiringWeapon::SetPlayerComponent(IPlayerComponent* playerComponent) {
    // The character's input side carries the player id.
    _playerComponent = dynamic_cast<BasePlayerInputComponent*>(playerComponent);
}

void FiringWeapon::FireStart() { _isFiring = true; }

void FiringWeapon::StopFiring() { _isFiring = false; }

std::string FiringWeapon::OwnerId() const {
    BasePlayerInputComponent* owner = _playerComponent.get();
    return owner ? owner->GetId() : std::string();
}

void DefaultWeaponComponent::onUpdate() {
    if (!_isFiring) return;
    const double now = engine::Time::time();
    if (now > _nextFire && WeaponManager::HasWeaponAmmo()) {
        _nextFire = now + fireRate;
        GetBullet();
    }
}

void AmmoWeaponComponent::onUpdate() {
    if (!_isFiring) return;
    const double now = engine::Time::time();
    if (!(now > _nextFire)) return;
    // Spent first: the last unit's shot leaves as the empty weapon is swapped for the default.
    WeaponManager::DeductWeaponAmmoCount(OwnerId());
    if (WeaponManager::HasWeaponAmmo()) {
        _nextFire = now + fireRate;
        GetBullet();
    }
}
