/*
 * Lets the player pick high or low graphics and stores the pick as one boolean preference.
 * onCreate wires the three buttons to their handlers, and onEnable sets the buttons from the
 * stored value each time the window is shown. Every handler ends in Close, so reopening the window
 * is what refreshes the buttons after a choice.
 */
#include "game/menus/graphic_settings_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "game/app/button_binding.h"
#include "game/app/constants_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/menus/menu_focus.h"
#include "game/persistence/prefs_manager.h"

void GraphicSettingsComponent::read(engine::FieldReader& reader) {
    reader.field("highSettingButton", highSettingButton);
    reader.field("lowSettingButton", lowSettingButton);
    reader.field("closeButton", closeButton);
}

void GraphicSettingsComponent::onCreate() {
    engine::Ref<GraphicSettingsComponent> self(this);
    auto bind = [&](const std::string& path, void (GraphicSettingsComponent::*handler)()) {
        // The callback holds a Ref and tests it on each click, so a click after the window is gone
        // does nothing.
        BindButtonClick(entity(), path, [self, handler] {
            if (GraphicSettingsComponent* window = self.get()) (window->*handler)();
        });
    };
    bind(highSettingButton, &GraphicSettingsComponent::OnClickHighGraphicButton);
    bind(lowSettingButton, &GraphicSettingsComponent::OnClickLowGraphicButton);
    bind(closeButton, &GraphicSettingsComponent::OnClickCloseButton);
}

void GraphicSettingsComponent::onEnable() {
    const bool high = PrefsManager::LoadBool(ConstantsManager::IsGraphicsHigh, false);
    if (auto* button = FindWidget<engine::UIButton>(entity(), highSettingButton)) button->interactable = !high;
    if (auto* button = FindWidget<engine::UIButton>(entity(), lowSettingButton)) button->interactable = high;
    // Focus goes to the quality not in use, the only one of the two choices that can be pressed.
    FocusIfNavigating(entity(), high ? lowSettingButton : highSettingButton);
}

void GraphicSettingsComponent::OnClickLowGraphicButton() {
    PrefsManager::SaveBool(ConstantsManager::IsGraphicsHigh, false);
    Close();
}

void GraphicSettingsComponent::OnClickHighGraphicButton() {
    PrefsManager::SaveBool(ConstantsManager::IsGraphicsHigh, true);
    Close();
}

void GraphicSettingsComponent::OnClickCloseButton() { Close(); }

void GraphicSettingsComponent::Close() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    entity().setActive(false);
}
