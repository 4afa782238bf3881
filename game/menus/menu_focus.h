#pragma once
#include <string>

namespace engine {
class Entity;
}

// Gives keyboard and gamepad focus to the button at `path` (below `from`, else from the scene
// root) when the player last used a keyboard or a gamepad, so a window that opens can be used
// at once without pointing; a player on the mouse or a touch screen sees no focus frame.
void FocusIfNavigating(engine::Entity& from, const std::string& path);
