#include "game/combat/weapon_manager.h"

#include "game/armory/armory_database_manager.h"
#include "game/player/player_manager.h"

namespace {
engine::Ref<IWeaponAmmoComponent> weaponAmmoComponent;
int weaponAmmoCount = WeaponManager::InitialWeaponAmmoCount;
}  // namespace

void WeaponManager::SetWeaponAmmoComponent(engine::Ref<IWeaponAmmoComponent> component) {
    weaponAmmoComponent = component;
}

void WeaponManager::SetWeapon(EnumWeapon enumWeapon, const std::string& id) {
    PlayerManager::SetWeapon(enumWeapon, id);
    const int count = GetWeaponAmmoValue(enumWeapon);
    if (IWeaponAmmoComponent* display = weaponAmmoComponent.get()) display->SetMaxWeaponAmmoCount(count);
    SetWeaponAmmoCount(count);
}

int WeaponManager::GetWeaponAmmoValue(EnumWeapon enumWeapon) { return ArmoryDatabaseManager::GetArmoryAmmo(enumWeapon); }

void WeaponManager::SetWeaponAmmoCount(int value) {
    weaponAmmoCount = value;
    if (IWeaponAmmoComponent* display = weaponAmmoComponent.get()) display->SetWeaponAmmoCount(value);
}

int WeaponManager::GetWeaponAmmoCount() { return weaponAmmoCount; }

bool WeaponManager::HasWeaponAmmo() { return weaponAmmoCount == UnlimitedAmmo || weaponAmmoCount > 0; }

void WeaponManager::DeductWeaponAmmoCount(const std::string& id) {
    if (!HasWeaponAmmo()) {
        SetWeapon(EnumWeapon::DefaultWeapon, id);
        return;
    }
    SetWeaponAmmoCount(weaponAmmoCount - 1);
}

void WeaponManager::ResetForTests() {
    weaponAmmoComponent.reset();
    weaponAmmoCount = InitialWeaponAmmoCount;
}
