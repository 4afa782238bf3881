#pragma once
#include <string>

#include "game/armory/armory_models.h"

// Template names of the mountable weapons and grenade throwers (assets/templates/...).
// A value outside the enumeration takes the default item's template.
inline std::string WeaponTemplateName(EnumWeapon enumWeapon) {
    switch (enumWeapon) {
        case EnumWeapon::MachineGun: return "Weapons/MachineGun";
        case EnumWeapon::ShotGun: return "Weapons/ShotGun";
        case EnumWeapon::GrenadeLauncher: return "Weapons/GrenadeLauncher";
        default: return "Weapons/DefaultWeapon";
    }
}

inline std::string GrenadeThrowerTemplateName(EnumGrenade enumGrenade) {
    switch (enumGrenade) {
        case EnumGrenade::Molotov: return "Grenades/MolotovThrower";
        case EnumGrenade::LandMine: return "Grenades/LandMineThrower";
        default: return "Grenades/DefaultGrenadeThrower";
    }
}
