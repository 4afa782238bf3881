#pragma once

// Makes the weapon, bullet, grenade and ammunition display components known to scene data.
void RegisterWeaponComponents();

// Registers how a started soldier is armed (weapon and grenade with their ammunition) and the
// stage-scope resets of the ammunition.
void RegisterWeaponSteps();
