#pragma once

// Makes the player's components known to scene data (the soldier, its feet, the command bus
// and device controls, the follow camera, the level mechanisms).
void RegisterPlayerComponents();

// Registers the player registry's stage-scope reset.
void RegisterPlayerSteps();
