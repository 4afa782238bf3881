#pragma once
#include <string>

#include "engine/core/object.h"
#include "game/persistence/armory_models.h"

// The stage's ammunition display.
class IWeaponAmmoComponent {
public:
    virtual ~IWeaponAmmoComponent() = default;
    virtual void SetWeaponAmmoCount(int value) = 0;
    virtual void SetMaxWeaponAmmoCount(int weaponAmmoCount) = 0;
};

// The ammunition of the current weapon and its display. There is no reloading: the count is
// set when a weapon is mounted and then only spent; an emptied special weapon is replaced by
// the default weapon.
class WeaponManager {
public:
    static constexpr int UnlimitedAmmo = -1;
    static constexpr int InitialWeaponAmmoCount = 150;

    // The display slot is weak: a destroyed display counts as none.
    static void SetWeaponAmmoComponent(engine::Ref<IWeaponAmmoComponent> weaponAmmoComponent);

    // The character with that id mounts the weapon, and the count becomes the weapon's
    // ammunition at the player's upgrade level (-1 for unlimited).
    static void SetWeapon(EnumWeapon enumWeapon, const std::string& id);
    // True when the character with that id is live and SetWeapon last gave it that kind.
    static bool IsMounted(EnumWeapon enumWeapon, const std::string& id);
    static int GetWeaponAmmoValue(EnumWeapon enumWeapon);
    // Stores the count and shows it; the display's maximum is left as it is.
    static void SetWeaponAmmoCount(int value);
    static int GetWeaponAmmoCount();
    static bool HasWeaponAmmo();
    // Spends one unit; with none left, mounts the default weapon instead.
    static void DeductWeaponAmmoCount(const std::string& id);

    // Back to the state of a fresh run: count 150, no display.
    static void ResetForTests();
};
