/*
 * Supplies the dialog-specific parts of the persistent overlay: its slot, its manager and its two
 * templates. PopUpManager's requests arrive here and go on to the base class.
 */
#include "game/app/popup_component.h"

#include "engine/scene/field_reader.h"

namespace {
engine::Ref<PersistentOverlayComponent>& instanceSlot() {
    static engine::Ref<PersistentOverlayComponent> instance;
    return instance;
}
}  // namespace

// Returns nullptr while no component holds the slot.
PopUpComponent* PopUpComponent::Instance() { return static_cast<PopUpComponent*>(instanceSlot().get()); }

engine::Ref<PersistentOverlayComponent>& PopUpComponent::InstanceSlot() const { return instanceSlot(); }

void PopUpComponent::RegisterWithManager() { PopUpManager::SetPopUpComponent(engine::Ref<IPopUpComponent>(this)); }

void PopUpComponent::read(engine::FieldReader& reader) {
    ReadParts(reader, "popUpHolder");
    reader.field("popUpYesNo", popUpYesNo);
    reader.field("popUpOk", popUpOk);
}

// Kinds other than PopUpYesNo use the OK template; the kind's name is the key for reuse from the
// pool.
engine::Entity* PopUpComponent::ShowPopUp(EnumPopUp kind) {
    return ShowOverlay(EnumPopUpName(kind), kind == EnumPopUp::PopUpYesNo ? popUpYesNo : popUpOk);
}

void PopUpComponent::ClearPopUp() { ClearOverlay(); }
