#pragma once

// Makes the menu screens' components known to scene data.
void RegisterMenuComponents();
// Registers the menus' resets with the stage-scope list.
void RegisterMenuSteps();
