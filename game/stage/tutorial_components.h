#pragma once

// Makes the tutorial's components known to scene data: the hint displays of the tutorial
// stage (InputTutorialComponent) and of the world map (MenuTutorialComponent), and the zones
// of the tutorial stage (TutorialTriggerComponent).
void RegisterTutorialComponents();
