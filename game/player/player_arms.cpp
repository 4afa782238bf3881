/*
 * Gives a character its weapon and grenade through a replaceable step, and maps both kinds to
 * template names.
 */
#include "game/player/player_arms.h"

#include "game/player/player_manager.h"

namespace {
PlayerArmsManager::ArmStep& Step() {
    static PlayerArmsManager::ArmStep step;
    return step;
}
}  // namespace

void PlayerArmsManager::SetArmStep(ArmStep step) { Step() = std::move(step); }

void PlayerArmsManager::Arm(EnumWeapon enumWeapon, EnumGrenade enumGrenade, const std::string& id) {
    // A registered step replaces the two calls below rather than adding to them, so it has to
    // mount the items itself. Registering an empty function brings the plain mounting back.
    if (Step()) {
        Step()(enumWeapon, enumGrenade, id);
        return;
    }
    PlayerManager::SetWeapon(enumWeapon, id);
    PlayerManager::SetGrenade(enumGrenade, id);
}

std::string WeaponTemplateName(EnumWeapon enumWeapon) {
    switch (enumWeapon) {
        case EnumWeapon::MachineGun: return "Weapons/MachineGun";
        case EnumWeapon::ShotGun: return "Weapons/ShotGun";
        case EnumWeapon::GrenadeLauncher: return "Weapons/GrenadeLauncher";
        // Also catches numbers outside the enumeration, for example from a cast, so the caller
        // always gets a template name.
        default: return "Weapons/DefaultWeapon";
    }
}

std::string GrenadeThrowerTemplateName(EnumGrenade enumGrenade) {
    switch (enumGrenade) {
        case EnumGrenade::Molotov: return "Grenades/MolotovThrower";
        case EnumGrenade::LandMine: return "Grenades/LandMineThrower";
        default: return "Grenades/DefaultGrenadeThrower";
    }
}
