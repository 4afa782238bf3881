#pragma once

// Makes the armory shop, its cards and panels, the gold pack cards and the equipment screen
// known to scene data.
void RegisterArmoryScreenComponents();

// Registers the resets of the screens' registries.
void RegisterArmoryScreenSteps();
