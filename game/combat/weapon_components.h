#pragma once

// Makes the weapon, bullet, grenade and ammunition display components known to scene data.
void RegisterWeaponComponents();
