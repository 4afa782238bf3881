/*
 * Connects the settings screen's buttons to what they change or open. Music and sound clicks
 * toggle a mute in SoundManager and then rewrite their label from it, so the component keeps no
 * copy of either state. The graphics, controls and credits buttons show another panel, and the
 * online buttons go straight to OnlineSettings. Labels are also refreshed whenever the component
 * is enabled.
 */
#include "game/menus/settings_component.h"

#include "engine/core/entity.h"
#include "engine/platform/application_info.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "game/app/button_binding.h"
#include "game/online/online_settings.h"
#include "game/app/constants_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"

void SettingsComponent::read(engine::FieldReader& reader) {
    reader.field("musicText", musicText);
    reader.field("soundText", soundText);
    reader.field("musicButton", musicButton);
    reader.field("loginButton", loginButton);
    reader.field("saveDataButton", saveDataButton);
    reader.field("loadDataButton", loadDataButton);
    reader.field("onlineNotice", onlineNotice);
    reader.field("soundButton", soundButton);
    reader.field("graphicsButton", graphicsButton);
    reader.field("controlsButton", controlsButton);
    reader.field("creditsButton", creditsButton);
    reader.field("privacyPolicyButton", privacyPolicyButton);
    reader.field("graphicSettingsComponent", graphicSettingsComponent);
    reader.field("controlsComponent", controlsComponent);
    reader.field("creditsComponent", creditsComponent);
    // Unlike the other fields, this one holds an address to open and not an entity path.
    reader.field("privacyPolicyUrl", privacyPolicyUrl);
}

void SettingsComponent::onCreate() {
    engine::Ref<SettingsComponent> self(this);
    // The member handlers need this component, so each click goes through a Ref and does nothing
    // once the component is gone.
    auto bind = [&](const std::string& path, void (SettingsComponent::*handler)()) {
        BindButtonClick(entity(), path, [self, handler] {
            if (SettingsComponent* settings = self.get()) (settings->*handler)();
        });
    };
    bind(musicButton, &SettingsComponent::OnClickMusicButton);
    bind(soundButton, &SettingsComponent::OnClickSoundButton);
    bind(graphicsButton, &SettingsComponent::OnClickGraphicSettingsButton);
    bind(controlsButton, &SettingsComponent::OnClickControlsButton);
    bind(creditsButton, &SettingsComponent::OnClickCreditsButton);
    bind(privacyPolicyButton, &SettingsComponent::OnClickPrivacyPolicyButton);
    // The online buttons: the backend is always there (started in the game when none answers).
    const std::pair<const std::string*, void (*)()> online[] = {
        {&loginButton, &OnlineSettings::OnClickLoginButton},
        {&saveDataButton, &OnlineSettings::OnClickSaveDataButton},
        {&loadDataButton, &OnlineSettings::OnClickLoadDataButton},
    };
    // These handlers are plain static functions and need no Ref. BindButtonClick gives back the
    // button, or null when there is none to enable, so a layout without one of them is skipped.
    // Setting interactable also turns on a button that the scene has disabled.
    for (const auto& [path, handler] : online) {
        if (engine::UIButton* button = BindButtonClick(entity(), *path, handler)) button->interactable = true;
    }
    // The notice is hidden at creation and nothing here shows it again; a layout without one
    // leaves the path empty.
    if (!onlineNotice.empty()) ShowWidget(entity(), onlineNotice, false);
}

// The mutes belong to SoundManager and may change while this screen is disabled, so both labels
// are read anew.
void SettingsComponent::onEnable() {
    CheckMusic();
    CheckSound();
}

void SettingsComponent::CheckMusic() {
    SetWidgetText(entity(), musicText, SoundManager::IsBgmMuted() ? "Music Off" : "Music On");
}

void SettingsComponent::CheckSound() {
    SetWidgetText(entity(), soundText, SoundManager::IsSfxMuted() ? "Sound Off" : "Sound On");
}

void SettingsComponent::OnClickMusicButton() {
    // The click is requested before the toggle in both mute handlers. For the sound button this
    // means it is played under the old state, so turning the effects off still asks for a click
    // while they are on.
    SoundManager::PlaySfx(EnumSound::SfxClick);
    SoundManager::ToggleBgmMute();
    // Has to follow the toggle, since the label is made from the mute state as it stands at the
    // call.
    CheckMusic();
}

void SettingsComponent::OnClickSoundButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    SoundManager::ToggleSfxMute();
    CheckSound();
}

void SettingsComponent::OnClickGraphicSettingsButton() { ShowWidget(entity(), graphicSettingsComponent, true); }

void SettingsComponent::OnClickControlsButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowWidget(entity(), controlsComponent, true);
}

void SettingsComponent::OnClickPrivacyPolicyButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    engine::ApplicationInfo::openUrl(PrivacyPolicyUrl());
}

void SettingsComponent::OnClickCreditsButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    ShowWidget(entity(), creditsComponent, true);
}

// An address set in the scene wins over the built-in one. The result is a reference, so the
// fallback is a static string, made on the first call and kept; a plain local would be gone when
// the caller reads it. The scene's string is a member and lasts as long as the component.
const std::string& SettingsComponent::PrivacyPolicyUrl() const {
    static const std::string built = ConstantsManager::PrivacyPolicyURL;
    return privacyPolicyUrl.empty() ? built : privacyPolicyUrl;
}
