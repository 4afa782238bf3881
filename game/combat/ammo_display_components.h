#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/combat/grenade_manager.h"
#include "game/combat/weapon_manager.h"

namespace engine {
class Entity;
class UIText;
}  // namespace engine

// The stage's ammunition display: "12/50", or the unlimited sign for the default weapon.
class WeaponAmmoComponent : public engine::Component, public IWeaponAmmoComponent {
public:
    // Entity paths (from this entity, else from the scene root): the count text and the
    // unlimited sign.
    std::string weaponAmmoText = "WeaponAmmoText";
    std::string weaponAmmoUnliImage = "WeaponAmmoUnliImage";

    void SetWeaponAmmoCount(int value) override;
    void SetMaxWeaponAmmoCount(int weaponAmmoCount) override;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

private:
    int _maxWeaponAmmoCount = 0;
};

// The stage's grenade stock display: "2/3".
class GrenadeAmmoComponent : public engine::Component, public IGrenadeAmmoComponent {
public:
    // Entity path (from this entity, else from the scene root) of the count text.
    std::string grenadeAmmoText = "GrenadeAmmoText";

    void SetGrenadeCount(int value) override;
    void SetMaxGrenadeCount(int grenadeCount) override;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

private:
    int _maxGrenadeCount = 0;
};
