#pragma once

// Makes the shared services' components known to scene data: the launcher, the resource
// registry, sound and effects, the loading overlay and the dialogs.
void RegisterServiceComponents();
