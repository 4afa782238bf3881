#pragma once

// Makes the stage-reward components known to scene data: GoldComponent, PowerupComponent,
// PowerupEquipComponent, PowerupStorageComponent and StageStarComponent.
void RegisterStageComponents();
