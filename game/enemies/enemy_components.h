#pragma once

// Makes the enemy and destructible-prop components known to scene data.
void RegisterEnemyComponents();

// Registers the enemies' stage resets (the third boss's spawner counts).
void RegisterEnemySteps();
