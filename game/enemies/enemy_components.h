#pragma once

// Makes the enemy and destructible-prop components known to scene data.
void RegisterEnemyComponents();
