#pragma once
#include <string>

namespace engine {
class Entity;
}

// The shared mechanics of the loading overlay and the dialogs: instances that are not shown
// wait, inactive, under a pool entity and are reused by name; the shown one sits under a
// holder entity.

// Moves the first child of `pool` named `name` under `holder` and activates it; with none,
// makes a new instance of `templateName` under `holder`. The instance is named `name`, so it
// is found again the next time. nullptr (logged) when the template cannot be built.
engine::Entity* ShowPooledOverlay(engine::Entity* pool, engine::Entity* holder, const std::string& name,
                                  const std::string& templateName);

// Deactivates every child of `holder` and moves it back under `pool`.
void ReturnOverlaysToPool(engine::Entity* holder, engine::Entity* pool);
