#pragma once
#include <string>

namespace engine {
class Entity;
class UIText;
}  // namespace engine

// A widget entity a screen component works on: at `path` below `from` ("" is `from` itself),
// else anywhere in the scene by that path. Logs an error naming the path and answers nullptr
// when there is none.
engine::Entity* FindWidgetEntity(engine::Entity& from, const std::string& path);

// The text widget at `path`, found as above.
engine::UIText* FindWidgetText(engine::Entity& from, const std::string& path);
