/*
 * Holds what the equipment cards of all slots share: reading paths, binding the button,
 * registering with EquipManager and drawing the parts. Derived cards supply UpdateEquip and
 * UpdateEquipItem and call the Draw methods with their own item's state.
 */
#include "game/armory/screens/base_equip_item_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/armory/screens/armory_widgets.h"
#include "game/armory/sprite_picture.h"

void BaseEquipItemComponent::read(engine::FieldReader& reader) {
    reader.field("equipItemImage", equipItemImage);
    reader.field("equipText", equipText);
    reader.field("equipItemButton", equipItemButton);
    reader.field("lockImage", lockImage);
}

void BaseEquipItemComponent::onCreate() {
    BindButtonClick(entity(), equipItemButton, [this] { OnClickEquipButton(); });
}

// Must stay paired with the removal in onDisable, which passes a reference to the same object;
// without it a hidden card would remain registered.
void BaseEquipItemComponent::onEnable() { EquipManager::AddEquipComponent(engine::Ref<IEquipComponent>(this)); }

void BaseEquipItemComponent::onDisable() { EquipManager::RemoveEquipComponent(engine::Ref<IEquipComponent>(this)); }

void BaseEquipItemComponent::OnClickEquipButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    // The result is dropped: a refused item gives the same click sound and no further reaction
    // here.
    UpdateEquipItem();
}

void BaseEquipItemComponent::DrawText(bool isEquipped) {
    SetWidgetText(entity(), equipText, isEquipped ? EquippedText : EquipText);
}

// Lock and button are set separately, so a card can have its button disabled without showing a
// lock.
void BaseEquipItemComponent::DrawButton(bool showLock, bool enabled) {
    ShowWidget(entity(), lockImage, showLock);
    SetButtonEnabled(FindWidget<engine::UIGroup>(entity(), equipItemButton), enabled);
}

void BaseEquipItemComponent::DrawPicture(const SpriteRef& sprite) {
    ShowSprite(FindWidget<engine::UIImage>(entity(), equipItemImage), sprite);
}
