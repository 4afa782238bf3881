#pragma once
#include <string>

#include "engine/core/entity.h"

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

// The component of type T on the widget at `path`, found as above; nullptr (logged) when the
// widget or its component is missing.
template <class T>
T* FindWidget(engine::Entity& from, const std::string& path);

// Shows or hides the widget at `path`; false (logged) when there is none.
bool ShowWidget(engine::Entity& from, const std::string& path, bool shown);

// Sets the text of the text widget at `path`; false (logged) when there is none.
bool SetWidgetText(engine::Entity& from, const std::string& path, const std::string& text);

void LogMissingWidget(engine::Entity& from, const std::string& path, const char* kind);

template <class T>
T* FindWidget(engine::Entity& from, const std::string& path) {
    engine::Entity* holder = path.empty() ? &from : from.findHereOrInScene(path);
    T* widget = holder ? holder->getComponent<T>() : nullptr;
    if (!widget) LogMissingWidget(from, path, "Widget");
    return widget;
}
