/*
 * Mounts weapons through PlayerManager and keeps a single ammunition count, mirrored to the
 * display when one is live. The count is shared state, not kept per character: mounting a weapon
 * for any id overwrites it. GetWeaponAmmoValue supplies the starting count from the armory.
 */
#include "game/combat/weapon_manager.h"

#include <optional>

#include "game/armory/armory_database_manager.h"
#include "game/player/player_manager.h"

namespace {
engine::Ref<IWeaponAmmoComponent> weaponAmmoComponent;
int weaponAmmoCount = WeaponManager::InitialWeaponAmmoCount;
// The kind last mounted, and on whom.
std::optional<EnumWeapon> mountedWeapon;
std::string mountedWeaponId;
}  // namespace

void WeaponManager::SetWeaponAmmoComponent(engine::Ref<IWeaponAmmoComponent> component) {
    weaponAmmoComponent = component;
}

void WeaponManager::SetWeapon(EnumWeapon enumWeapon, const std::string& id) {
    PlayerManager::SetWeapon(enumWeapon, id);
    mountedWeapon = enumWeapon;
    mountedWeaponId = id;
    const int count = GetWeaponAmmoValue(enumWeapon);
    // The maximum goes to the display before the count that belongs to it.
    if (IWeaponAmmoComponent* display = weaponAmmoComponent.get()) display->SetMaxWeaponAmmoCount(count);
    SetWeaponAmmoCount(count);
}

bool WeaponManager::IsMounted(EnumWeapon enumWeapon, const std::string& id) {
    // An empty optional equals no kind, so this is false before the first mount. Only the latest
    // pair is remembered: mounting on another id makes the earlier one read as not mounted.
    return mountedWeapon == enumWeapon && mountedWeaponId == id && PlayerManager::IsRegistered(id);
}

int WeaponManager::GetWeaponAmmoValue(EnumWeapon enumWeapon) { return ArmoryDatabaseManager::GetArmoryAmmo(enumWeapon); }

void WeaponManager::SetWeaponAmmoCount(int value) {
    weaponAmmoCount = value;
    if (IWeaponAmmoComponent* display = weaponAmmoComponent.get()) display->SetWeaponAmmoCount(value);
}

int WeaponManager::GetWeaponAmmoCount() { return weaponAmmoCount; }

bool WeaponManager::HasWeaponAmmo() { return weaponAmmoCount == UnlimitedAmmo || weaponAmmoCount > 0; }

void WeaponManager::DeductWeaponAmmoCount(const std::string& id) {
    // With 1 unit left, this call brings the count to 0 and keeps the weapon; the next call mounts
    // the default one.
    if (!HasWeaponAmmo()) {
        SetWeapon(EnumWeapon::DefaultWeapon, id);
        return;
    }
    SetWeaponAmmoCount(weaponAmmoCount - 1);
}

void WeaponManager::ResetForTests() {
    mountedWeapon.reset();
    mountedWeaponId.clear();
    weaponAmmoComponent.reset();
    weaponAmmoCount = InitialWeaponAmmoCount;
}
