/*
 * Keeps one overlay component of each kind alive across scenes and lets it show one pooled overlay
 * over a backdrop. onCreate claims the kind's slot and registers with its manager, or marks the
 * component a duplicate and destroys its entity. Showing first clears, so the previous instance is
 * back in the pool before the next is looked for.
 */
#include "game/app/persistent_overlay_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_reader.h"
#include "game/app/overlay_pool.h"

namespace {
// Looks the path up on first use and remembers the entity. A failed lookup leaves the slot empty,
// so the next call searches again.
engine::Entity* cached(engine::Ref<engine::Entity>& slot, const engine::Entity& owner, const std::string& path) {
    if (engine::Entity* found = slot.get()) return found;
    engine::Entity* found = owner.findHereOrInScene(path);
    slot = found;
    return found;
}
}  // namespace

void PersistentOverlayComponent::ReadParts(engine::FieldReader& reader, const char* holderField) {
    reader.field("pool", pool);
    reader.field(holderField, holder);
    reader.field("panel", panel);
}

void PersistentOverlayComponent::onCreate() {
    entity().setPersistent(true);
    engine::Ref<PersistentOverlayComponent>& slot = InstanceSlot();
    if (slot && !slot.refersTo(this)) {
        // Keeps onStart and onDestroy of this copy from touching the backdrop or the slot that
        // belong to the first instance. RegisterWithManager is not reached, so the manager keeps
        // the first one too.
        _isDuplicate = true;
        engine::Runtime::current().destroy(&entity());
        return;
    }
    slot = engine::Ref<PersistentOverlayComponent>(this);
    RegisterWithManager();
}

void PersistentOverlayComponent::onStart() {
    if (_isDuplicate) return;
    // An overlay shown before the first frame (asked for as the scene came in) keeps its
    // backdrop.
    if (engine::Entity* backdrop = Panel(); backdrop && (!Holder() || Holder()->childCount() == 0)) {
        backdrop->setActive(false);
    }
}

void PersistentOverlayComponent::onDestroy() {
    engine::Ref<PersistentOverlayComponent>& slot = InstanceSlot();
    // Only the slot's owner empties it, after which a new component can claim it.
    if (_isDuplicate || !slot.refersTo(this)) return;
    slot.reset();
}

engine::Entity* PersistentOverlayComponent::Pool() const { return cached(_pool, entity(), pool); }
engine::Entity* PersistentOverlayComponent::Holder() const { return cached(_holder, entity(), holder); }
engine::Entity* PersistentOverlayComponent::Panel() const { return cached(_panel, entity(), panel); }

engine::Entity* PersistentOverlayComponent::ShowOverlay(const std::string& name, const std::string& templateName) {
    // Showing the same kind twice therefore reuses its instance: it returns to the pool here and
    // is found there by name.
    ClearOverlay();
    if (engine::Entity* backdrop = Panel()) backdrop->setActive(true);
    return ShowPooledOverlay(Pool(), Holder(), name, templateName);
}

void PersistentOverlayComponent::ClearOverlay() {
    if (engine::Entity* backdrop = Panel()) backdrop->setActive(false);
    ReturnOverlaysToPool(Holder(), Pool());
}
