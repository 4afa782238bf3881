#pragma once

// Makes every game component known to scene and template data by its type name.
void RegisterGameComponents();
