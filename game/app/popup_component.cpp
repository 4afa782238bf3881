#include "game/app/popup_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/field_reader.h"
#include "game/app/overlay_pool.h"

namespace {
engine::Ref<PopUpComponent>& instanceSlot() {
    static engine::Ref<PopUpComponent> instance;
    return instance;
}

engine::Entity* cached(engine::Ref<engine::Entity>& slot, const engine::Entity& owner, const std::string& path) {
    if (engine::Entity* found = slot.get()) return found;
    engine::Entity* found = ResolveOverlayPart(owner, path);
    slot = found;
    return found;
}
}  // namespace

PopUpComponent* PopUpComponent::Instance() { return instanceSlot().get(); }

void PopUpComponent::read(engine::FieldReader& reader) {
    reader.field("pool", pool);
    reader.field("popUpHolder", popUpHolder);
    reader.field("popUpYesNo", popUpYesNo);
    reader.field("popUpOk", popUpOk);
    reader.field("panel", panel);
}

void PopUpComponent::onCreate() {
    entity().setPersistent(true);
    if (Instance() && Instance() != this) {
        _isDuplicate = true;
        engine::Runtime::current().destroy(&entity());
        return;
    }
    instanceSlot() = engine::Ref<PopUpComponent>(this);
    PopUpManager::SetPopUpComponent(engine::Ref<IPopUpComponent>(this));
}

void PopUpComponent::onStart() {
    if (_isDuplicate) return;
    // A dialog shown before the first frame (a message at start-up) keeps its backdrop.
    if (engine::Entity* backdrop = Panel(); backdrop && (!Holder() || Holder()->childCount() == 0)) {
        backdrop->setActive(false);
    }
}

void PopUpComponent::onDestroy() {
    if (_isDuplicate || !instanceSlot().refersTo(this)) return;
    instanceSlot().reset();
}

engine::Entity* PopUpComponent::Pool() const { return cached(_pool, entity(), pool); }
engine::Entity* PopUpComponent::Holder() const { return cached(_holder, entity(), popUpHolder); }
engine::Entity* PopUpComponent::Panel() const { return cached(_panel, entity(), panel); }

engine::Entity* PopUpComponent::ShowPopUp(EnumPopUp kind) {
    ClearPopUp();
    if (engine::Entity* backdrop = Panel()) backdrop->setActive(true);
    return ShowPooledOverlay(Pool(), Holder(), EnumPopUpName(kind), kind == EnumPopUp::PopUpYesNo ? popUpYesNo : popUpOk);
}

void PopUpComponent::ClearPopUp() {
    if (engine::Entity* backdrop = Panel()) backdrop->setActive(false);
    ReturnOverlaysToPool(Holder(), Pool());
}
