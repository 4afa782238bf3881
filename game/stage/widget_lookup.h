#pragma once
#include <string>

namespace engine {
class Entity;
class UIText;
}  // namespace engine

// The text widget a HUD counter writes to: at `path` below `from` ("" is `from` itself), else
// anywhere in the scene by that path. Logs an error and answers nullptr when there is none.
engine::UIText* FindHudText(const engine::Entity& from, const std::string& path);
