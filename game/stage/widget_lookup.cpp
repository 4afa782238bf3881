/*
 * Finds widgets by path for screen components and logs a failed lookup. Both public functions
 * share Resolve, which stays silent so that each caller can log its own message, once.
 */
#include "game/stage/widget_lookup.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_text.h"

namespace {

engine::Entity* Resolve(engine::Entity& from, const std::string& path) {
    if (path.empty()) return &from;
    // The own subtree wins over a scene-wide match of the same path.
    if (engine::Entity* own = from.find(path)) return own;
    if (engine::Runtime* runtime = engine::Runtime::currentOrNull()) return runtime->find(path);
    return nullptr;
}

}  // namespace

engine::Entity* FindWidgetEntity(engine::Entity& from, const std::string& path) {
    engine::Entity* found = Resolve(from, path);
    if (!found) engine::Log::error("Widget \"" + path + "\" not found under " + from.path());
    return found;
}

engine::UIText* FindWidgetText(engine::Entity& from, const std::string& path) {
    engine::Entity* holder = Resolve(from, path);
    // A missing entity and an entity without a text component both end as null and give the same
    // error.
    engine::UIText* text = holder ? holder->getComponent<engine::UIText>() : nullptr;
    if (!text) engine::Log::error("Text \"" + path + "\" not found under " + from.path());
    return text;
}
