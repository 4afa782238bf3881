/*
 * Supplies the loading-specific parts of the persistent overlay: its instance slot, its manager
 * and its two templates. The base class claims the slot and registers the component, after which
 * LoadingManager's requests arrive at ShowLoading and ClearLoading.
 */
#include "game/app/loading_component.h"

#include "engine/scene/field_reader.h"

namespace {
engine::Ref<PersistentOverlayComponent>& instanceSlot() {
    static engine::Ref<PersistentOverlayComponent> instance;
    return instance;
}
}  // namespace

// The cast holds because this file-local slot is filled by the base onCreate running on a
// LoadingComponent; an empty slot gives nullptr.
LoadingComponent* LoadingComponent::Instance() { return static_cast<LoadingComponent*>(instanceSlot().get()); }

engine::Ref<PersistentOverlayComponent>& LoadingComponent::InstanceSlot() const { return instanceSlot(); }

void LoadingComponent::RegisterWithManager() {
    LoadingManager::SetLoadingComponent(engine::Ref<ILoadingComponent>(this));
}

void LoadingComponent::read(engine::FieldReader& reader) {
    ReadParts(reader, "loadingHolder");
    reader.field("loadingScreen", loadingScreen);
    reader.field("loadingPop", loadingPop);
}

// The kind's name is the key for reuse from the pool; kinds other than LoadingPop get the
// full-screen template.
engine::Entity* LoadingComponent::ShowLoading(EnumLoading kind) {
    return ShowOverlay(EnumLoadingName(kind), kind == EnumLoading::LoadingPop ? loadingPop : loadingScreen);
}

void LoadingComponent::ClearLoading() { ClearOverlay(); }
