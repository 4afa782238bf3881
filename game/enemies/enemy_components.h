#pragma once

// Makes the enemy and destructible-prop components known to scene data.
void RegisterEnemyComponents();

// Registers the enemies' stage resets (the third boss's spawner counts) and their checks of
// the stages (the second boss's path).
void RegisterEnemySteps();
