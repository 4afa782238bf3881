#include "game/stage/hud_text.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_text.h"

engine::UIText* FindHudText(const engine::Entity& from, const std::string& path) {
    const engine::Entity* holder = path.empty() ? &from : from.find(path);
    if (!holder && !path.empty()) {
        if (engine::Runtime* runtime = engine::Runtime::currentOrNull()) holder = runtime->find(path);
    }
    engine::UIText* text = holder ? holder->getComponent<engine::UIText>() : nullptr;
    if (!text) engine::Log::error("Counter text \"" + path + "\" not found under " + from.path());
    return text;
}
