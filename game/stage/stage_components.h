#pragma once

// Makes the stage components known to scene data: the end screen (GameOverComponent with the
// title letters MissionSuccessComponent and MissionFailComponent), the goal
// (MissionSuccessColliderComponent), GoldComponent, PowerupComponent, PowerupEquipComponent,
// PowerupStorageComponent and StageStarComponent.
void RegisterStageComponents();

// Registers the stage-scope resets of the stage's managers (reward counters, end screen,
// power-ups, gold, coins, mystery box).
void RegisterStageSteps();

// Makes the stage map component known to scene data and registers a template for every
// stage map.
void RegisterStageMapComponents();
