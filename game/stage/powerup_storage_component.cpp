/*
 * Lets the player choose a kind for one slot. The slot's button stores its index and a callback
 * through SetPowerupStorageComponent and then activates this entity, whose onEnable recounts what
 * is left. A choice goes through Equip, which runs the callback, fills the slot and closes the
 * picker.
 */
#include "game/stage/powerup_storage_component.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "game/app/button_binding.h"
#include "game/stage/powerup_manager.h"
#include "game/app/sound_manager.h"

namespace {

// Slotted items stay in the stock until ConsumeEquippedPowerups takes them, so they are subtracted
// here: a stock of 3 with one slotted leaves 2 to choose from.
int available(EnumPowerup kind) { return PowerupManager::GetCount(kind) - PowerupManager::GetEquippedCount(kind); }

}  // namespace

void PowerupStorageComponent::read(engine::FieldReader& reader) {
    reader.field("plusHealthButton", plusHealthButton.path);
    reader.field("plusDamageButton", plusDamageButton.path);
    reader.field("plsuHealthCountText", plsuHealthCountText.path);
    reader.field("plsuDamageCountText", plsuDamageCountText.path);
    reader.field("plusLifeButton", plusLifeButton);
    reader.field("closeButton", closeButton);
}

void PowerupStorageComponent::onCreate() {
    engine::Ref<PowerupStorageComponent> self(this);
    auto bind = [&](const std::string& path, void (PowerupStorageComponent::*handler)()) {
        // An empty path would bind the picker's own entity, so a button that the scene leaves out
        // is skipped.
        if (path.empty()) return;
        BindButtonClick(entity(), path, [self, handler] {
            if (PowerupStorageComponent* picker = self.get()) (picker->*handler)();
        });
    };
    bind(plusHealthButton.path, &PowerupStorageComponent::OnClickPowerupPlusHealthButton);
    bind(plusDamageButton.path, &PowerupStorageComponent::OnClickPowerupPlusDamageButton);
    bind(plusLifeButton, &PowerupStorageComponent::OnClickPowerupPlusLifeButton);
    bind(closeButton, &PowerupStorageComponent::OnClickPowerupStorageCloseButton);
}

void PowerupStorageComponent::onEnable() { RefreshCounts(); }

void PowerupStorageComponent::RefreshCounts() {
    _plusHealthCount = available(EnumPowerup::PlusHealth);
    _plusDamageCount = available(EnumPowerup::PlusDamage);
    _plusLifeCount = available(EnumPowerup::PlusLife);
    plsuHealthCountText.text = std::to_string(_plusHealthCount);
    plsuDamageCountText.text = std::to_string(_plusDamageCount);
    plusHealthButton.interactable = _plusHealthCount > 0;
    plusDamageButton.interactable = _plusDamageCount > 0;
    for (const TextWidget* text : {&plsuHealthCountText, &plsuDamageCountText}) Draw(entity(), *text);
    for (const ButtonWidget* button : {&plusHealthButton, &plusDamageButton}) Draw(entity(), *button);
}

// Returns the numbers of the last RefreshCounts, so a later change of stock or slots does not show
// in them until it runs again.
int PowerupStorageComponent::GetAvailableCount(EnumPowerup kind) const {
    switch (kind) {
        case EnumPowerup::PlusHealth: return _plusHealthCount;
        case EnumPowerup::PlusDamage: return _plusDamageCount;
        case EnumPowerup::PlusLife: return _plusLifeCount;
    }
    return 0;
}

// Sets the slot and callback that the next Equip uses, so it has to come before the player can
// press a kind.
void PowerupStorageComponent::SetPowerupStorageComponent(int index, SelectAction action) {
    _index = index;
    _onSelectPowerup = std::move(action);
}

void PowerupStorageComponent::OnClickPowerupStorageCloseButton() { Close(); }

void PowerupStorageComponent::OnClickPowerupPlusHealthButton() { Equip(EnumPowerup::PlusHealth); }

void PowerupStorageComponent::OnClickPowerupPlusDamageButton() { Equip(EnumPowerup::PlusDamage); }

void PowerupStorageComponent::OnClickPowerupPlusLifeButton() { Equip(EnumPowerup::PlusLife); }

void PowerupStorageComponent::Equip(EnumPowerup kind) {
    // Empties the slot, runs the callback and then fills it, so the callback finds the slot empty
    // in PowerupManager. The stock itself is untouched; an item replaced here becomes available
    // again because the equipped count drops.
    PowerupManager::RemovePowerup(_index);
    if (_onSelectPowerup) _onSelectPowerup(_index, kind);
    PowerupManager::EquipPowerup(kind, _index);
    Close();
}

void PowerupStorageComponent::Close() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    entity().setActive(false);
}
