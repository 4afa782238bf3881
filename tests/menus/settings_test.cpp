// The settings tab: music and sound, graphics, controls, credits and the privacy page.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "game/app/constants_manager.h"
#include "game/menus/controls_settings_component.h"
#include "game/persistence/prefs_manager.h"
#include "game/player/device_controls.h"
#include "menus/menu_scene_fixture.h"

namespace {

constexpr const char* Settings = "Canvas/Settings";
constexpr const char* MusicLabel = "Canvas/Settings/Panel/MusicButton/Label";
constexpr const char* SoundLabel = "Canvas/Settings/Panel/SoundButton/Label";
constexpr const char* Controls = "Canvas/Settings/ControlsWindow";

class SettingsTest : public MenuSceneTest {
protected:
    // Goes through the tab button as a player would, so with `record` one click is already counted
    // when this returns. The click totals in the tests below include it.
    void openSettings(bool record = true) {
        openMenu(record);
        press("Canvas/TabBar/SettingsButton");
        ASSERT_TRUE(shown(Settings));
    }
    static std::string panel(const std::string& name) { return std::string(Settings) + "/Panel/" + name; }
};

// Opened without the recorder, because the test follows the real sound player and its sources
// through two scene changes.
TEST_F(SettingsTest, MusicMutedInTheSettingsStaysMutedAfterASceneChange) {
    openSettings(false);
    EXPECT_EQ(text(MusicLabel), "Music On");
    press(panel("MusicButton"));
    EXPECT_EQ(text(MusicLabel), "Music Off");
    EXPECT_TRUE(SoundManager::IsBgmMuted());
    SoundComponent* player = SoundComponent::Instance();
    ASSERT_NE(player, nullptr);
    // The music source is muted while the effects source stays audible: the two switches are
    // independent.
    EXPECT_TRUE(player->BgmSource()->mute);
    EXPECT_FALSE(player->SfxSource()->mute);

    ASSERT_TRUE(TransitionManager::LoadWorldStage());
    finishTransition();
    ASSERT_EQ(currentScene(), ConstantsManager::GameScene);
    runtime->runFrames(2);
    // The pointer taken in the menu is compared with the current instance. A second player made by
    // the stage scene would start with its own sources and could lose the mute.
    EXPECT_EQ(SoundComponent::Instance(), player) << "one sound player for the whole run";
    EXPECT_TRUE(player->BgmSource()->mute);
    EXPECT_TRUE(SoundManager::IsBgmMuted());

    ASSERT_TRUE(TransitionManager::LoadMenu());
    finishTransition();
    runtime->runFrames(1);
    // The reopened menu is built anew, so its label has to be derived from the stored state.
    press("Canvas/TabBar/SettingsButton");
    EXPECT_EQ(text(MusicLabel), "Music Off");
    EXPECT_TRUE(player->BgmSource()->mute);
    EXPECT_EQ(text(SoundLabel), "Sound On");
}

// The preference is saved before the menu opens, which shows that the label is read from storage
// and does not start from a fixed text.
TEST_F(SettingsTest, TheSwitchesToggleWithAClickAndReadTheStoredState) {
    PrefsManager::SaveBool(ConstantsManager::IsSfxMuted, true);
    openSettings();
    EXPECT_EQ(text(SoundLabel), "Sound Off");
    press(panel("SoundButton"));
    EXPECT_EQ(text(SoundLabel), "Sound On");
    EXPECT_FALSE(SoundManager::IsSfxMuted());
    // Two presses in a row return the music to where it began, both in the label and in the stored
    // state.
    press(panel("MusicButton"));
    press(panel("MusicButton"));
    EXPECT_EQ(text(MusicLabel), "Music On");
    EXPECT_FALSE(SoundManager::IsBgmMuted());
    EXPECT_EQ(recorder->sounds(EnumSound::SfxClick), 4);  // the tab, then the three switches
}

TEST_F(SettingsTest, TheOnlineButtonsStayDisabledWithTheirNotice) {
    openSettings();
    // The check includes the button's parents, so the settings panel must be open for it to tell
    // something about the button. The name is printed to show which one failed.
    for (const char* name : {"LoginButton", "SaveDataButton", "LoadDataButton"}) EXPECT_FALSE(interactable(panel(name))) << name;
    EXPECT_EQ(text(panel("OnlineNotice")), "Not available offline");
}

// The button of the quality in use is disabled, so the window offers just the other one. Choosing
// it stores the choice and closes the window in one step.
TEST_F(SettingsTest, TheGraphicsWindowOffersTheOtherQualityAndStoresTheChoice) {
    openSettings();
    const std::string window = std::string(Settings) + "/GraphicsWindow";
    press(panel("GraphicsButton"));
    EXPECT_TRUE(shown(window));
    EXPECT_EQ(recorder->sounds(EnumSound::SfxClick), 1) << "the graphics button itself is silent";
    // Nothing stored yet counts as low.
    EXPECT_FALSE(interactable(window + "/Panel/LowButton"));
    EXPECT_TRUE(interactable(window + "/Panel/HighButton"));
    press(window + "/Panel/HighButton");
    EXPECT_FALSE(shown(window));
    EXPECT_TRUE(PrefsManager::LoadBool(ConstantsManager::IsGraphicsHigh, false));
    // The tab and the choice of high quality make two clicks; opening the window added none.
    EXPECT_EQ(recorder->sounds(EnumSound::SfxClick), 2);

    // On the second visit the two buttons have swapped roles. Closing without a choice must leave
    // the stored quality alone.
    press(panel("GraphicsButton"));
    EXPECT_TRUE(interactable(window + "/Panel/LowButton"));
    EXPECT_FALSE(interactable(window + "/Panel/HighButton"));
    press(window + "/Panel/CloseButton");
    EXPECT_FALSE(shown(window));
    EXPECT_TRUE(PrefsManager::LoadBool(ConstantsManager::IsGraphicsHigh, false));
}

TEST_F(SettingsTest, CreditsOpenAndCloseAndThePrivacyPageIsTheConfiguredAddress) {
    openSettings();
    press(panel("CreditsButton"));
    EXPECT_TRUE(shown(std::string(Settings) + "/CreditsWindow"));
    EXPECT_EQ(text(std::string(Settings) + "/CreditsWindow/Panel/Line1"), "QUILLFIRE");
    press(std::string(Settings) + "/CreditsWindow/Panel/CloseButton");
    EXPECT_FALSE(shown(std::string(Settings) + "/CreditsWindow"));

    // Capturing starts right before the press, so the line found must come from the privacy
    // button. The address is read from the log at Info level.
    LoggedLines lines;
    CaptureLog(lines);
    press(panel("PrivacyButton"));
    EXPECT_TRUE(AnyLineContains(lines, engine::LogLevel::Info, std::string("Open URL: ") + ConstantsManager::PrivacyPolicyURL));
    // Four clicks: the tab, opening the credits, closing them and the privacy button.
    EXPECT_EQ(recorder->sounds(EnumSound::SfxClick), 4);
}

// Device state for one frame, as the platform hands it over.
class ControlsTest : public SettingsTest {
protected:
    // Input state is shared by the whole process. It is reset before and after each test so that a
    // key or button from one cannot be seen by the next.
    void SetUp() override {
        SettingsTest::SetUp();
        engine::Input::reset();
    }
    void TearDown() override {
        engine::Input::reset();
        SettingsTest::TearDown();
    }
    // Both the press and the release arrive before the frame runs, so the window must notice a key
    // that is already up again. The event carries just the scancode, the physical key, which is
    // what bindings hold.
    void pressKey(SDL_Scancode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = code;
            engine::Input::handleEvent(e);
        }
        runtime->runFrames(1);
    }
    // The gamepad counterpart of pressKey(): events are handed in directly, with 0 as the
    // controller's id, so no device has to be connected.
    void pressPad(SDL_GameControllerButton pad) {
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.cbutton.which = 0;
            e.cbutton.button = static_cast<Uint8>(pad);
            engine::Input::handleEvent(e);
        }
        runtime->runFrames(1);
    }
    ControlsSettingsComponent* window() const { return widget<ControlsSettingsComponent>(Controls); }
    // Rows in the scene are numbered from 1 while the actions count from 0: kind "Key" with the
    // action of value 0 gives the row "Key1".
    static std::string row(const char* kind, EnumControlAction action) {
        return std::string(Controls) + "/Panel/" + kind + std::to_string(static_cast<int>(action) + 1);
    }
    std::string label(const char* kind, EnumControlAction action) const { return text(row(kind, action) + "/Label"); }
    void openControls() {
        openSettings();
        press(panel("ControlsButton"));
        ASSERT_TRUE(shown(Controls));
    }
};

// Without stored bindings the defaults appear, with the main key first. Gamepad buttons are named
// by position, so the text fits pads with different letters.
TEST_F(ControlsTest, EachActionShowsItsKeysAndButtons) {
    openControls();
    EXPECT_EQ(label("Key", EnumControlAction::MoveLeft), "A, Left");
    EXPECT_EQ(label("Key", EnumControlAction::Jump), "Space, W, Up");
    EXPECT_EQ(label("Pad", EnumControlAction::Jump), "South");
    EXPECT_EQ(label("Pad", EnumControlAction::MoveRight), "D-pad right");
    EXPECT_EQ(label("Pad", EnumControlAction::Pause), "Start");
    EXPECT_EQ(text(std::string(Controls) + "/Panel/Prompt"), "Choose a binding to change it");
}

// K belongs to Grenade by default. Binding it to Jump replaces the first key, Space, and keeps W
// and Up. Grenade loses its single key and shows "None".
TEST_F(ControlsTest, ANewKeyBecomesTheActionsMainKeyAndLeavesTheActionItHadBeenOn) {
    openControls();
    press(row("Key", EnumControlAction::Jump));
    EXPECT_TRUE(window()->IsWaiting());
    EXPECT_EQ(text(std::string(Controls) + "/Panel/Prompt"), "Press a key for Jump");
    EXPECT_FALSE(engine::UISystem::navigationEnabled()) << "the keys do not move the focus while it waits";
    runtime->runFrames(1);  // the press that opened the wait goes by
    pressKey(SDL_SCANCODE_K);
    EXPECT_FALSE(window()->IsWaiting());
    EXPECT_TRUE(engine::UISystem::navigationEnabled());
    EXPECT_EQ(label("Key", EnumControlAction::Jump), "K, W, Up");
    EXPECT_EQ(label("Key", EnumControlAction::Grenade), "None");
    EXPECT_EQ(PrefsManager::LoadString(DeviceBindings::KeyPrefName(EnumControlAction::Jump), ""), "K,W,Up");
    // The fallback "?" tells a stored empty text from nothing stored. An action left without keys
    // must be saved as empty, or its default would come back on the next load.
    EXPECT_EQ(PrefsManager::LoadString(DeviceBindings::KeyPrefName(EnumControlAction::Grenade), "?"), "");
    // The stage reads the same preferences.
    const DeviceBindings stored = DeviceBindings::Load();
    // The first key in the list is the action's main key, the one the window replaces.
    EXPECT_EQ(stored.Keys(EnumControlAction::Jump).front(), SDL_SCANCODE_K);
    EXPECT_TRUE(stored.Keys(EnumControlAction::Grenade).empty());
}

TEST_F(ControlsTest, AGamepadButtonIsBoundTheSameWayAndTheOtherDeviceGivesUp) {
    openControls();
    press(row("Pad", EnumControlAction::Fire));
    EXPECT_EQ(text(std::string(Controls) + "/Panel/Prompt"), "Press a gamepad button for Fire");
    runtime->runFrames(1);
    pressPad(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(label("Pad", EnumControlAction::Fire), "North");
    // Loaded afresh rather than asked of the window, so this proves the choice was stored at once.
    EXPECT_EQ(DeviceBindings::Load().Buttons(EnumControlAction::Fire), std::vector{SDL_CONTROLLER_BUTTON_Y});

    // A key while a button is awaited changes nothing; so does pressing the same row again.
    press(row("Pad", EnumControlAction::Jump));
    runtime->runFrames(1);
    // Input from the other device ends the wait without binding anything, so a player without a
    // gamepad is not stuck in it.
    pressKey(SDL_SCANCODE_L);
    EXPECT_FALSE(window()->IsWaiting());
    EXPECT_EQ(label("Pad", EnumControlAction::Jump), "South");
    // The second press of the same row cancels the wait. The L that follows must then be ignored,
    // and Fire keeps its J.
    press(row("Key", EnumControlAction::Fire));
    press(row("Key", EnumControlAction::Fire));
    EXPECT_FALSE(window()->IsWaiting());
    runtime->runFrames(1);
    pressKey(SDL_SCANCODE_L);
    EXPECT_EQ(label("Key", EnumControlAction::Fire), "J");
}

// Only the main key changes to Q, so the label still ends in "Left" before the reset.
TEST_F(ControlsTest, ResetBringsBackTheDefaultsAndClosingStopsWaiting) {
    openControls();
    press(row("Key", EnumControlAction::MoveLeft));
    runtime->runFrames(1);
    pressKey(SDL_SCANCODE_Q);
    ASSERT_EQ(label("Key", EnumControlAction::MoveLeft), "Q, Left");
    press(std::string(Controls) + "/Panel/ResetButton");
    EXPECT_EQ(label("Key", EnumControlAction::MoveLeft), "A, Left");
    // The reset writes the default keys to the preferences as well as to the labels.
    EXPECT_EQ(PrefsManager::LoadString(DeviceBindings::KeyPrefName(EnumControlAction::MoveLeft), ""), "A,Left");

    press(row("Key", EnumControlAction::Pause));
    // The window is closed while it still waits for a key. The wait has to end with it, otherwise
    // the focus would stay frozen and the P pressed next would become the key for Pause in place
    // of Escape.
    press(std::string(Controls) + "/Panel/DoneButton");
    EXPECT_FALSE(shown(Controls));
    EXPECT_TRUE(engine::UISystem::navigationEnabled());
    runtime->runFrames(1);
    pressKey(SDL_SCANCODE_P);
    EXPECT_EQ(DeviceBindings::Load().Keys(EnumControlAction::Pause), std::vector{SDL_SCANCODE_ESCAPE});
}

}  // namespace
