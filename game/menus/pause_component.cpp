/*
 * Runs the pause from two sources, the on-screen buttons and the device handler, through the same
 * click methods. The panel's active flag is the only record of being paused, so showing or hiding
 * the panel and setting the time scale must go together. A static reference names the component
 * that answers the devices, and the component gives it up on destruction.
 */
#include "game/menus/pause_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"
#include "game/app/button_binding.h"
#include "game/app/enum_game_state.h"
#include "game/app/game_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/transition_manager.h"
#include "game/online/ads_manager.h"
#include "game/player/device_controls.h"

namespace {
// The stage's pause component, the one the devices' pause goes to.
engine::Ref<PauseComponent>& activePause() {
    // A local static is built on first use, so it does not depend on the initialization order of
    // other files.
    static engine::Ref<PauseComponent> pause;
    return pause;
}
}  // namespace

void PauseComponent::read(engine::FieldReader& reader) {
    reader.field("inGameMenu", inGameMenu);
    reader.field("pauseButton", pauseButton);
    reader.field("resumeButton", resumeButton);
    reader.field("quitButton", quitButton);
}

void PauseComponent::onCreate() {
    engine::Ref<PauseComponent> self(this);
    auto bind = [&](const std::string& path, void (PauseComponent::*handler)()) {
        BindButtonClick(entity(), path, [self, handler] {
            if (PauseComponent* pause = self.get()) (pause->*handler)();
        });
    };
    bind(pauseButton, &PauseComponent::OnClickPauseButton);
    bind(resumeButton, &PauseComponent::OnClickResumeButton);
    bind(quitButton, &PauseComponent::OnClickQuitButton);
    activePause() = self;
    // Captures nothing and looks the component up on each press, so one device button both pauses
    // and resumes, and a destroyed component is ignored.
    DeviceControls::SetPauseHandler([] {
        PauseComponent* pause = activePause().get();
        if (!pause) return;
        if (pause->IsPaused()) {
            pause->OnClickResumeButton();
        } else {
            pause->OnClickPauseButton();
        }
    });
}

// A panel left active in the scene would count as paused and make the pause button do nothing.
void PauseComponent::onStart() { ShowMenu(false); }

void PauseComponent::onDestroy() {
    // A later component may already have taken over the device pause; only the current holder
    // clears it, or the newer one would lose its handler.
    if (activePause().refersTo(this)) {
        activePause().reset();
        DeviceControls::SetPauseHandler(nullptr);
    }
    // Leaving the scene while paused must not leave the next one frozen.
    if (IsPaused()) engine::Time::setTimeScale(1.0f);
}

engine::Entity* PauseComponent::Menu() const { return inGameMenu.empty() ? nullptr : entity().find(inGameMenu); }

bool PauseComponent::IsPaused() const {
    const engine::Entity* menu = Menu();
    return menu && menu->activeSelf();
}

void PauseComponent::ShowMenu(bool shown) {
    if (engine::Entity* menu = Menu()) menu->setActive(shown);
}

void PauseComponent::OnClickPauseButton() {
    // A second pause while the panel is up is ignored, as is one outside play.
    if (IsPaused() || GameManager::GetEnumGameState() != EnumGameState::Playing) return;
    engine::Time::setTimeScale(0.0f);
    ShowMenu(true);
    SoundManager::PlaySfx(EnumSound::SfxClick);
}

void PauseComponent::OnClickResumeButton() {
    ShowMenu(false);
    engine::Time::setTimeScale(1.0f);
    SoundManager::PlaySfx(EnumSound::SfxClick);
}

void PauseComponent::OnClickQuitButton() {
    // The panel is hidden and the time restored before the menu loads, so onDestroy finds nothing
    // left to undo.
    ShowMenu(false);
    engine::Time::setTimeScale(1.0f);
    TransitionManager::LoadMenu();
    SoundManager::PlaySfx(EnumSound::SfxClick);
    AdsManager::ShowInterstitialAd();
}
