/*
 * Fills the briefing's slots together with the picker. onEnable empties the slots in
 * PowerupManager and on screen; a slot press gives the picker the index and a callback and
 * activates it. The choice comes back through OnSelectPowerup, which only records and draws the
 * icon, while the picker itself equips the kind in PowerupManager.
 */
#include "game/stage/powerup_equip_component.h"

#include <stdexcept>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_image.h"
#include "game/app/button_binding.h"
#include "game/stage/image_sprite.h"
#include "game/stage/powerup_storage_component.h"
#include "game/app/sound_manager.h"

namespace {

// Guards the fixed-size _slotIconSprites array, whose operator[] does not check its index: 3
// throws here instead of reading past the end.
void checkSlot(int index) {
    if (index < 0 || index >= PowerupManager::SlotCount) {
        throw std::out_of_range("Power-up slot " + std::to_string(index) + " does not exist");
    }
}

// Swaps icon and marker, so a slot shows one or the other; a missing button or child is skipped.
void showSlot(engine::Entity* button, bool filled) {
    if (!button) return;
    if (engine::Entity* icon = button->child(0)) icon->setActive(filled);
    if (engine::Entity* marker = button->child(1)) marker->setActive(!filled);
}

}  // namespace

void PowerupEquipComponent::read(engine::FieldReader& reader) {
    reader.field("powerupButtons", powerupButtons);
    reader.field("powerupStorage", powerupStorage);
    reader.field("plusHealthSprite", plusHealthSprite);
    reader.field("plusDamageSprite", plusDamageSprite);
    reader.field("plusLivesSprite", plusLivesSprite);
}

engine::Entity* PowerupEquipComponent::resolve(const std::string& path) const {
    return entity().findHereOrInScene(path);
}

engine::Entity* PowerupEquipComponent::slotButton(int index) const {
    // The bound is the number of buttons the scene lists, not SlotCount, so a slot without a
    // button yields null quietly, while a listed path that finds nothing is logged.
    if (index < 0 || index >= static_cast<int>(powerupButtons.size())) return nullptr;
    engine::Entity* button = resolve(powerupButtons[index]);
    if (!button) engine::Log::error("Power-up slot button \"" + powerupButtons[index] + "\" not found");
    return button;
}

PowerupStorageComponent* PowerupEquipComponent::picker() const {
    engine::Entity* pickerEntity = resolve(powerupStorage);
    PowerupStorageComponent* storage = pickerEntity ? pickerEntity->getComponent<PowerupStorageComponent>() : nullptr;
    if (!storage) engine::Log::error("Power-up picker \"" + powerupStorage + "\" not found");
    return storage;
}

void PowerupEquipComponent::onCreate() {
    engine::Ref<PowerupEquipComponent> self(this);
    for (int index = 0; index < static_cast<int>(powerupButtons.size()); ++index) {
        engine::Entity* button = slotButton(index);
        if (!button) continue;
        // Captures a weak reference and the index by value, so each button keeps its own slot
        // number and a click after this component is gone does nothing.
        BindButtonClick(*button, "", [self, index] {
            if (PowerupEquipComponent* equip = self.get()) equip->OnClickPowerupButton(index);
        });
    }
}

void PowerupEquipComponent::onEnable() {
    PowerupManager::ClearEquippedPowerUps();
    _slotIconSprites.fill("");
    for (int index = 0; index < static_cast<int>(powerupButtons.size()); ++index) showSlot(slotButton(index), false);
}

void PowerupEquipComponent::OnClickPowerupButton(int index) {
    checkSlot(index);
    SoundManager::PlaySfx(EnumSound::SfxClick);
    PowerupStorageComponent* storage = picker();
    if (!storage) return;
    engine::Ref<PowerupEquipComponent> self(this);
    // Replaces the picker's previous slot and callback, so the last slot pressed is the one that
    // gets the choice.
    storage->SetPowerupStorageComponent(index, [self](int slot, EnumPowerup kind) {
        if (PowerupEquipComponent* equip = self.get()) equip->OnSelectPowerup(slot, kind);
    });
    storage->entity().setActive(true);
}

void PowerupEquipComponent::OnSelectPowerup(int index, EnumPowerup kind) {
    checkSlot(index);
    switch (kind) {
        case EnumPowerup::PlusLife: _slotIconSprites[index] = plusLivesSprite; break;
        case EnumPowerup::PlusDamage: _slotIconSprites[index] = plusDamageSprite; break;
        // PlusHealth and any value outside the enum take the health sprite.
        default: _slotIconSprites[index] = plusHealthSprite; break;
    }
    engine::Entity* button = slotButton(index);
    engine::Entity* icon = button ? button->child(0) : nullptr;
    if (auto* image = icon ? icon->getComponent<engine::UIImage>() : nullptr) {
        // With no sprite name set, the icon keeps the picture it already has, but the slot is
        // still shown as filled.
        if (!_slotIconSprites[index].empty()) ShowSprite(*image, _slotIconSprites[index]);
    }
    showSlot(button, true);
}

const std::string& PowerupEquipComponent::GetSlotIconSprite(int index) const {
    checkSlot(index);
    return _slotIconSprites[index];
}
