#pragma once

// Makes the crates, the armory boxes and the double-ammunition offer known to scene data.
void RegisterArmoryBoxComponents();

// Registers the stage-scope reset of the box manager (the offer and the items handed over).
void RegisterArmoryBoxSteps();
