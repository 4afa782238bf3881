/*
 * Keeps a single grenade count, passes changes on to a weakly held display, and remembers which
 * kind was last mounted on which character. SetGrenade mounts through PlayerManager, records the
 * pair and refills the stock. Throwing code asks HasGrenade first, and DeductGrenadeCount takes
 * one off.
 */
#include "game/combat/grenade_manager.h"

#include <optional>

#include "game/armory/armory_database_manager.h"
#include "game/player/player_manager.h"

namespace {
engine::Ref<IGrenadeAmmoComponent> grenadeAmmoComponent;
int grenadeCount = GrenadeManager::InitialGrenadeCount;
// The kind last mounted, and on whom.
std::optional<EnumGrenade> mountedGrenade;
std::string mountedGrenadeId;
}  // namespace

void GrenadeManager::SetGrenadeComponent(engine::Ref<IGrenadeAmmoComponent> component) {
    grenadeAmmoComponent = component;
}

void GrenadeManager::SetGrenade(EnumGrenade enumGrenade, const std::string& id) {
    PlayerManager::SetGrenade(enumGrenade, id);
    mountedGrenade = enumGrenade;
    mountedGrenadeId = id;
    const int count = GetGrenadeAmmoValue(enumGrenade);
    // The maximum goes out before the count, so the display does not get the new count while it
    // still holds the old kind's maximum.
    if (IGrenadeAmmoComponent* display = grenadeAmmoComponent.get()) display->SetMaxGrenadeCount(count);
    SetGrenadeCount(count);
}

bool GrenadeManager::IsMounted(EnumGrenade enumGrenade, const std::string& id) {
    // An empty optional equals no kind, so this is false until the first SetGrenade.
    return mountedGrenade == enumGrenade && mountedGrenadeId == id && PlayerManager::IsRegistered(id);
}

int GrenadeManager::GetGrenadeAmmoValue(EnumGrenade enumGrenade) {
    return ArmoryDatabaseManager::GetArmoryAmmo(enumGrenade);
}

void GrenadeManager::SetGrenadeCount(int value) {
    grenadeCount = value;
    if (IGrenadeAmmoComponent* display = grenadeAmmoComponent.get()) display->SetGrenadeCount(value);
}

int GrenadeManager::GetGrenadeCount() { return grenadeCount; }

bool GrenadeManager::HasGrenade() { return grenadeCount > 0; }

void GrenadeManager::DeductGrenadeCount() {
    // Stops at zero: 1 becomes 0, and a further call changes neither the count nor the display.
    if (HasGrenade()) SetGrenadeCount(grenadeCount - 1);
}

void GrenadeManager::ResetForTests() {
    mountedGrenade.reset();
    mountedGrenadeId.clear();
    grenadeAmmoComponent.reset();
    grenadeCount = InitialGrenadeCount;
}
