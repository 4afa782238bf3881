/*
 * Turns a held trigger into timed shots. FireStart and StopFiring only flip a flag; onUpdate reads
 * it, compares the clock with the next allowed time and calls GetBullet. The default weapon only
 * tests for ammunition, while the ammo weapons spend a unit first and then test. The owner
 * supplies the id charged for a shot and the position from which reach is measured.
 */
#include "game/combat/firing_weapon.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"
#include "game/combat/base_bullet.h"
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

// _nextFire is left alone, so releasing and pressing again cannot beat the fire rate.
void FiringWeapon::StopFiring() { _isFiring = false; }

float FiringWeapon::Reach() const {
    if (_reach > 0.0f) return _reach;
    const BasePlayerInputComponent* owner = _playerComponent.get();
    const engine::Entity* pool = bulletPoolEntity();
    // Not stored in _reach, so a later call tries again once there is an owner and a pool.
    if (!owner || !pool) return BaseBullet::UnlimitedReach;
    for (const auto& child : pool->children()) {
        const BaseBullet* bullet = child->getComponent<BaseBullet>();
        if (!bullet) continue;
        const engine::Entity* muzzle = entity().find(bullet->bulletStartPoint);
        const engine::Vec2 from = (muzzle ? muzzle : &entity())->position() - owner->entity().position();
        // A muzzle 0.5 to either side of the owner and a bullet reach of 8 at that height give
        // 8.5.
        _reach = std::abs(from.x) + bullet->Reach(from.y);
        return _reach;
    }
    // Every bullet is in flight: nothing to read until one comes back.
    return BaseBullet::UnlimitedReach;
}

std::string FiringWeapon::OwnerId() const {
    BasePlayerInputComponent* owner = _playerComponent.get();
    return owner ? owner->GetId() : std::string();
}

void DefaultWeaponComponent::onUpdate() {
    if (!_isFiring) return;
    const double now = engine::Time::time();
    if (now > _nextFire && WeaponManager::HasWeaponAmmo()) {
        // Counted from now, not from the previous due time, so a late frame is not made up by
        // faster shots: with a rate of 0.5, a shot at 10.0 allows the next one after 10.5.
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
