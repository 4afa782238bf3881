#include "game/app/loading_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_reader.h"
#include "game/app/overlay_pool.h"

namespace {
engine::Ref<LoadingComponent>& instanceSlot() {
    static engine::Ref<LoadingComponent> instance;
    return instance;
}

engine::Entity* cached(engine::Ref<engine::Entity>& slot, const engine::Entity& owner, const std::string& path) {
    if (engine::Entity* found = slot.get()) return found;
    engine::Entity* found = ResolveOverlayPart(owner, path);
    slot = found;
    return found;
}
}  // namespace

LoadingComponent* LoadingComponent::Instance() { return instanceSlot().get(); }

void LoadingComponent::read(engine::FieldReader& reader) {
    reader.field("pool", pool);
    reader.field("loadingHolder", loadingHolder);
    reader.field("loadingScreen", loadingScreen);
    reader.field("loadingPop", loadingPop);
    reader.field("panel", panel);
}

void LoadingComponent::onCreate() {
    entity().setPersistent(true);
    if (Instance() && Instance() != this) {
        _isDuplicate = true;
        engine::Runtime::current().destroy(&entity());
        return;
    }
    instanceSlot() = engine::Ref<LoadingComponent>(this);
    LoadingManager::SetLoadingComponent(engine::Ref<ILoadingComponent>(this));
}

void LoadingComponent::onStart() {
    if (_isDuplicate) return;
    // An overlay shown before the first frame (a load asked for as the scene came in) keeps
    // its backdrop.
    if (engine::Entity* backdrop = Panel(); backdrop && (!Holder() || Holder()->childCount() == 0)) {
        backdrop->setActive(false);
    }
}

void LoadingComponent::onDestroy() {
    if (_isDuplicate || !instanceSlot().refersTo(this)) return;
    instanceSlot().reset();
}

engine::Entity* LoadingComponent::Pool() const { return cached(_pool, entity(), pool); }
engine::Entity* LoadingComponent::Holder() const { return cached(_holder, entity(), loadingHolder); }
engine::Entity* LoadingComponent::Panel() const { return cached(_panel, entity(), panel); }

const std::string& LoadingComponent::templateOf(EnumLoading kind) const {
    return kind == EnumLoading::LoadingPop ? loadingPop : loadingScreen;
}

engine::Entity* LoadingComponent::ShowLoading(EnumLoading kind) {
    ClearLoading();
    if (engine::Entity* backdrop = Panel()) backdrop->setActive(true);
    return ShowPooledOverlay(Pool(), Holder(), EnumLoadingName(kind), templateOf(kind));
}

void LoadingComponent::ClearLoading() {
    if (engine::Entity* backdrop = Panel()) backdrop->setActive(false);
    ReturnOverlaysToPool(Holder(), Pool());
}
