#pragma once

// Makes the menu screens' components known to scene data.
void RegisterMenuComponents();
