/*
 * Runs the shop panel and the sale of a box. Open refreshes the button before the panel grows, and
 * a press checks the gold, then the reveal window, and only then pays and asks MysteryBoxManager
 * to draw the content. IsOpen flips as soon as Open or Close is called, while the tween is still
 * to run.
 */
#include "game/stage/mystery_box_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "game/app/button_binding.h"
#include "game/stage/gold_manager.h"
#include "game/stage/mystery_box_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"

void MysteryBoxComponent::read(engine::FieldReader& reader) {
    reader.field("mysteryBoxGroup", mysteryBoxGroup);
    reader.field("openButton", openButton);
}

void MysteryBoxComponent::onCreate() {
    BindButtonClick(entity(), openButton, [this] { OnClickOpenButton(); });
}

void MysteryBoxComponent::Open() {
    CheckGold();
    IsOpen = true;
    ScaleGroup(1.0f, true);
}

void MysteryBoxComponent::Close() {
    IsOpen = false;
    ScaleGroup(0.0f, false);
}

void MysteryBoxComponent::ScaleGroup(float to, bool opening) {
    engine::Entity* group = FindWidgetEntity(entity(), mysteryBoxGroup);
    if (!group) return;
    // Stops a running scale first, so a quick close after an open does not leave two tweens
    // pulling the group towards 1 and 0.
    engine::Runtime::current().tweens().killAllOf(group);
    engine::Tweens::scale(group, {to, to}, ScaleTime).setEase(opening ? engine::Ease::OutBack : engine::Ease::InBack);
}

void MysteryBoxComponent::OnClickOpenButton() {
    // A press that arrives while the gold is short (the button is refreshed only by CheckGold)
    // must not buy on credit.
    if (!GoldManager::CanAfford(OpenCost)) {
        CheckGold();
        return;
    }
    if (!MysteryBoxManager::HasMysteryBoxCollectComponent()) {
        engine::Log::error("Mystery box not sold: there is no window to reveal it");
        return;
    }
    GoldManager::AddGold(-OpenCost);
    // With 700 gold the purchase leaves 200, so this refresh disables the button until CheckGold
    // runs again with at least 500.
    CheckGold();
    SoundManager::PlaySfx(EnumSound::SfxClick);
    MysteryBoxManager::Open();
}

void MysteryBoxComponent::CheckGold() {
    engine::Entity* holder = FindWidgetEntity(entity(), openButton);
    if (auto* button = holder ? holder->getComponent<engine::UIButton>() : nullptr) {
        button->interactable = GoldManager::CanAfford(OpenCost);
    }
}
