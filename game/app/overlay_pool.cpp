/*
 * Moves overlay instances between a pool entity, where they wait inactive, and a holder, where
 * they are shown. An instance is made from its template only if the pool has none of that name.
 */
#include "game/app/overlay_pool.h"

#include <exception>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"

engine::Entity* ShowPooledOverlay(engine::Entity* pool, engine::Entity* holder, const std::string& name,
                                  const std::string& templateName) {
    if (!holder) {
        engine::Log::error("Overlay " + name + " has no holder to be shown under");
        return nullptr;
    }
    if (pool) {
        for (const auto& child : pool->children()) {
            // An instance already queued for destruction would vanish soon after being shown, so
            // it is passed over.
            if (child->name() != name || child->destroyQueued()) continue;
            engine::Entity* instance = child.get();
            // Reparenting changes the child list being walked, so the raw pointer is taken first
            // and the loop is left by the return below. Activation comes last, when the instance
            // is already in its place.
            instance->setParent(holder, false);
            instance->setAsLastSibling();
            instance->setActive(true);
            return instance;
        }
    }
    try {
        engine::Entity* instance = engine::Runtime::current().instantiate(templateName, holder);
        // Named by its kind rather than "<template>(Clone)", so the pool finds it next time
        // whatever folder the template lives in.
        instance->setName(name);
        return instance;
    } catch (const std::exception& e) {
        engine::Log::error("Overlay " + name + " could not be made from template " + templateName + ": " + e.what());
        return nullptr;
    }
}

void ReturnOverlaysToPool(engine::Entity* holder, engine::Entity* pool) {
    if (!holder) return;
    std::vector<engine::Ref<engine::Entity>> shown;
    // Collected first because setParent below takes children out of the list that would otherwise
    // be iterated.
    for (const auto& child : holder->children()) shown.emplace_back(child.get());
    for (const auto& ref : shown) {
        engine::Entity* instance = ref.get();
        // Deactivating one instance may run code that destroys another, so each Ref is tested when
        // its turn comes.
        if (!instance) continue;
        instance->setActive(false);
        // Without a pool the instance stays under the holder, inactive.
        if (pool) instance->setParent(pool, false);
    }
}
