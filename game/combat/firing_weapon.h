#pragma once
#include <string>

#include "engine/core/object.h"
#include "game/combat/base_weapon.h"

// What the four weapons share: the held-fire flag, the fire rate and the owner.
class FiringWeapon : public BaseWeapon {
public:
    float fireRate;

    void SetPlayerComponent(IPlayerComponent* playerComponent) override;
    void FireStart() override;
    void StopFiring() override;
    // Read from the first bullet of the pool and where the muzzle sits on the holder, once.
    float Reach() const override;

    void read(engine::FieldReader& reader) override;

    bool IsFiring() const { return _isFiring; }

protected:
    explicit FiringWeapon(float initialFireRate) : fireRate(initialFireRate) {}
    // The owner's player id; empty while the weapon has no (live) owner.
    std::string OwnerId() const;

    bool _isFiring = false;
    double _nextFire = 0.0;
    mutable float _reach = 0.0f;  // 0 until read
    engine::Ref<BasePlayerInputComponent> _playerComponent;
};

// Never spends ammunition; fires while held, at most once per `fireRate`.
class DefaultWeaponComponent : public FiringWeapon {
public:
    DefaultWeaponComponent() : FiringWeapon(0.5f) {}
    void onUpdate() override;
};

// Spends one unit per shot, before the shot; an empty weapon gives way to the default one.
class AmmoWeaponComponent : public FiringWeapon {
public:
    void onUpdate() override;

protected:
    using FiringWeapon::FiringWeapon;
};

class MachineGunWeaponComponent : public AmmoWeaponComponent {
public:
    MachineGunWeaponComponent() : AmmoWeaponComponent(0.15f) {}
};

class ShotGunWeaponComponent : public AmmoWeaponComponent {
public:
    ShotGunWeaponComponent() : AmmoWeaponComponent(0.5f) {}
};

class GrenadeLauncherWeaponComponent : public AmmoWeaponComponent {
public:
    GrenadeLauncherWeaponComponent() : AmmoWeaponComponent(0.7f) {}
};
