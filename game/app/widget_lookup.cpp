/*
 * Finds widgets by path for screen components and logs the ones that are missing. The lookups go
 * through Resolve, and the setters build on the lookups, so a setter only has to turn a null
 * result into false.
 */
#include "game/app/widget_lookup.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_text.h"

namespace {

engine::Entity* Resolve(engine::Entity& from, const std::string& path) {
    return path.empty() ? &from : from.findHereOrInScene(path);
}

}  // namespace

engine::Entity* FindWidgetEntity(engine::Entity& from, const std::string& path) {
    engine::Entity* found = Resolve(from, path);
    if (!found) engine::Log::error("Widget \"" + path + "\" not found under " + from.path());
    return found;
}

// Calls Resolve rather than FindWidgetEntity, so a missing entity and an entity without a UIText
// both end in one "Text" error instead of two.
engine::UIText* FindWidgetText(engine::Entity& from, const std::string& path) {
    engine::Entity* holder = Resolve(from, path);
    engine::UIText* text = holder ? holder->getComponent<engine::UIText>() : nullptr;
    if (!text) LogMissingWidget(from, path, "Text");
    return text;
}

bool ShowWidget(engine::Entity& from, const std::string& path, bool shown) {
    engine::Entity* widget = FindWidgetEntity(from, path);
    if (widget) widget->setActive(shown);
    return widget != nullptr;
}

// An empty text is still set; false means only that the widget was not found.
bool SetWidgetText(engine::Entity& from, const std::string& path, const std::string& text) {
    engine::UIText* widget = FindWidgetText(from, path);
    if (widget) widget->setText(text);
    return widget != nullptr;
}

void LogMissingWidget(engine::Entity& from, const std::string& path, const char* kind) {
    engine::Log::error(std::string(kind) + " \"" + path + "\" not found under " + from.path());
}
