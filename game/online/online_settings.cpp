/*
 * Answers three button presses by playing the click sound and passing the press on. The login
 * press opens a window from here, while save and load go to OnlinePlayerData, which asks its
 * question and makes the checks.
 */
#include "game/online/online_settings.h"

#include "engine/platform/log.h"
#include "game/app/sound_manager.h"
#include "game/online/login_component.h"
#include "game/online/online_player_data.h"

void OnlineSettings::OnClickLoginButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (LoginComponent* window = LoginComponent::FindOrCreate()) {
        window->ShowLogin();
    } else {
        engine::Log::error("No login window: the template " + std::string(LoginComponent::Template) + " is missing");
    }
}

void OnlineSettings::OnClickSaveDataButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    OnlinePlayerData::Save();
}

void OnlineSettings::OnClickLoadDataButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    OnlinePlayerData::Load();
}
