// Keyboard, gamepad and on-screen controls ending in command texts on the bus; bindings kept
// in the preferences; recording and replaying the commands of a run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_components.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"
#include "engine/time/time.h"
#include "engine/ui/ui_button.h"
#include "game/app/constants_manager.h"
#include "game/app/boot/game_components.h"
#include "game/persistence/prefs_manager.h"
#include "game/player/device_controls.h"
#include "game/player/input_recording.h"
#include "game/player/network_manager.h"
#include "game/player/network_receiver.h"
#include "game/player/on_screen_controls.h"
#include "game/player/player_input_component.h"

namespace {

using C = ConstantsManager;

// Shared ground for the control tests. Input, time, paths, preferences, the bus and the recorder
// are reached through static calls, so SetUp puts them into a known state and TearDown undoes it;
// otherwise a key held or a binding saved in one test would reach the next. No receiver is created
// here: an observer on the bus copies the command texts, and the tests compare those.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters in place, which is why the
        // pattern is a modifiable string and root is taken from it only after the call succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillfire_controls_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::Paths::setAssetsPath(QUILLFIRE_TEST_ASSETS_DIR);
        engine::Paths::setPersistentDataPath(root.string());
        engine::Paths::setConfigPath(root.string());
        // The sink captures this fixture, so TearDown has to replace it before the log vector goes
        // away.
        engine::Log::setSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
        engine::Time::reset();
        engine::TemplateLibrary::clear();
        engine::registerEngineComponents();
        RegisterGameComponents();
        // Device controls start from the stored bindings, so a rebinding left over from another
        // test would change which keys send commands. The clearing comes after the paths point at
        // the temporary folder.
        PrefsManager::ClearPrefsData();
        engine::Input::reset();
        InputRecording::Reset();
        // A pause is no command text. It arrives through this handler and is counted apart from
        // the sent list.
        DeviceControls::SetPauseHandler([this] { ++pauses; });
        NetworkManager::Set(std::make_shared<NetworkManager>());
        // Keeps only the text of each item, in sending order, so the expectations can check order
        // as well as content.
        NetworkManager::SetObserver([this](const NetworkItemModel& m) { sent.push_back(m.Value); });
        runtime = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        // Recording and replay are started with a reference to the runtime, so they are reset
        // while it still exists.
        InputRecording::Reset();
        runtime.reset();
        engine::Input::reset();
        // Cleared after the runtime is gone: a component that lets go of its controls while being
        // destroyed can still send, and the sent list is alive to take it.
        NetworkManager::SetObserver(nullptr);
        NetworkManager::Set(nullptr);
        DeviceControls::SetPauseHandler(nullptr);
        PrefsManager::ClearPrefsData();
        engine::Log::setSink({});
        engine::Paths::reset();
        // With an error code remove_all does not throw for a file system error, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Hands a made-up event straight to the engine's input, without a window or the SDL event
    // queue. Only the type and the scancode are filled in. The controls react when the next frame
    // runs, so a caller follows up with runFrames.
    static void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        engine::Input::handleEvent(e);
    }

    std::filesystem::path root;
    std::vector<std::string> log;
    std::vector<std::string> sent;
    int pauses = 0;
    std::unique_ptr<engine::Runtime> runtime;
};

// One row of the keyboard table: the key changes in order and the complete list of commands they
// must produce.
struct KeyCase {
    const char* name;
    std::vector<std::pair<SDL_Scancode, bool>> keys;  // pressed (true) or released, one frame each
    std::vector<std::string> commands;
};

class KeyboardTest : public ControlsTest, public ::testing::WithParamInterface<KeyCase> {};

// Compares the whole list, so a command too many fails just like a missing one.
TEST_P(KeyboardTest, KeysBecomeCommands) {
    runtime->createEntity("Device Controls")->addComponent<DeviceControlsComponent>();
    for (const auto& [code, down] : GetParam().keys) {
        // A frame after each change lets the controls see every press and release by itself;
        // several changes within one frame are the subject of a separate test below.
        key(code, down);
        runtime->runFrames(1);
    }
    EXPECT_EQ(sent, GetParam().commands);
}

// An action is held while at least one of its keys is down. In the two-key case Space down sends
// JumpDown, W down adds nothing, Space up sends nothing because W still holds the jump, and W up
// sends JumpUp. Opposite directions do not cancel each other. Grenade has no release command, so
// press, release, press gives two texts.
INSTANTIATE_TEST_SUITE_P(
    DefaultBindings, KeyboardTest,
    ::testing::Values(
        KeyCase{"AAndArrowMoveLeft", {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_A, false}, {SDL_SCANCODE_LEFT, true}},
                {C::MoveLeftDown, C::MoveLeftUp, C::MoveLeftDown}},
        KeyCase{"DMovesRight", {{SDL_SCANCODE_D, true}, {SDL_SCANCODE_D, false}}, {C::MoveRightDown, C::MoveRightUp}},
        KeyCase{"LeftAndRightTogetherSendBoth",
                {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_D, true}, {SDL_SCANCODE_A, false}},
                {C::MoveLeftDown, C::MoveRightDown, C::MoveLeftUp}},
        KeyCase{"TwoKeysOfOneActionHoldItUntilBothAreUp",
                {{SDL_SCANCODE_SPACE, true}, {SDL_SCANCODE_W, true}, {SDL_SCANCODE_SPACE, false}, {SDL_SCANCODE_W, false}},
                {C::JumpDown, C::JumpUp}},
        KeyCase{"FireHeldAndReleased", {{SDL_SCANCODE_J, true}, {SDL_SCANCODE_J, false}}, {C::FireDown, C::FireUp}},
        KeyCase{"GrenadeOncePerPress",
                {{SDL_SCANCODE_K, true}, {SDL_SCANCODE_K, false}, {SDL_SCANCODE_K, true}},
                {C::Grenade, C::Grenade}},
        KeyCase{"UnboundKeysSendNothing", {{SDL_SCANCODE_Q, true}, {SDL_SCANCODE_Q, false}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame runs after setActive(false), so the releases must be sent during that very call.
// Without them the soldier would go on running and firing with nobody holding a key.
TEST_F(ControlsTest, HeldControlsLetGoWhenTheControlsGoAway) {
    engine::Entity* controls = runtime->createEntity("Device Controls");
    controls->addComponent<DeviceControlsComponent>();
    key(SDL_SCANCODE_D, true);
    key(SDL_SCANCODE_J, true);
    runtime->runFrames(1);
    controls->setActive(false);
    EXPECT_EQ(sent, (std::vector<std::string>{C::MoveRightDown, C::FireDown, C::MoveRightUp, C::FireUp}));
}

// All six events arrive before the first frame, when none of the keys is down any more, so looking
// only at the current key state would miss the taps. The expected order has both presses go out
// before either release, and the second frame gives the releases time to follow.
TEST_F(ControlsTest, ATapPressedAndLetGoWithinOneFrameStillCounts) {
    runtime->createEntity("Device Controls")->addComponent<DeviceControlsComponent>();
    for (SDL_Scancode code : {SDL_SCANCODE_SPACE, SDL_SCANCODE_J, SDL_SCANCODE_ESCAPE}) {
        key(code, true);
        key(code, false);
    }
    runtime->runFrames(2);
    EXPECT_EQ(sent, (std::vector<std::string>{C::JumpDown, C::FireDown, C::JumpUp, C::FireUp}));
    EXPECT_EQ(pauses, 1);
}

// Three frames with the key down still ask once: the press counts, not the time it is held. The
// pause must also leave the bus untouched.
TEST_F(ControlsTest, PauseKeyAsksForThePauseOncePerPress) {
    runtime->createEntity("Device Controls")->addComponent<DeviceControlsComponent>();
    key(SDL_SCANCODE_ESCAPE, true);
    runtime->runFrames(3);
    key(SDL_SCANCODE_ESCAPE, false);
    runtime->runFrames(1);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(sent.empty());
}

// Calls Apply directly with hand-made states, so no pad is needed. Apply compares the new state
// with the previous one and sends only the differences, whichever device the state came from.
TEST_F(ControlsTest, StickAndPadFollowTheSameRules) {
    DeviceControls controls;
    DeviceControls::Held held;
    held.moveRight = true;  // the stick past its deadzone, or the d-pad
    controls.Apply(held);
    held.moveLeft = true;
    controls.Apply(held);
    // A fresh state drops both directions at once. Left is expected to be released before right
    // although right was pressed first, so the releases do not follow the order of the presses.
    held = {};
    held.grenade = true;
    controls.Apply(held);
    // The same state a second time sends nothing, hence the single Grenade in the expected list.
    controls.Apply(held);
    EXPECT_EQ(sent, (std::vector<std::string>{C::MoveRightDown, C::MoveLeftDown, C::MoveLeftUp, C::MoveRightUp,
                                              C::Grenade}));
}

// Each comparison covers the whole list of an action, so a second default button would fail here
// too.
TEST_F(ControlsTest, DefaultPadBindings) {
    const DeviceBindings b = DeviceBindings::Defaults();
    using A = EnumControlAction;
    EXPECT_EQ(b.Buttons(A::Jump), std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_A});
    EXPECT_EQ(b.Buttons(A::Fire), std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_X});
    EXPECT_EQ(b.Buttons(A::Grenade), std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_B});
    EXPECT_EQ(b.Buttons(A::Pause), std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_START});
    EXPECT_EQ(b.Buttons(A::MoveLeft), std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_DPAD_LEFT});
}

TEST_F(ControlsTest, RebindingIsKeptInThePreferences) {
    DeviceBindings b = DeviceBindings::Defaults();
    b.Keys(EnumControlAction::Fire) = {SDL_SCANCODE_L, SDL_SCANCODE_RCTRL};
    b.Buttons(EnumControlAction::Jump) = {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
    // An empty list means the action has no key. It has to come back empty, not be taken for a
    // missing entry and replaced by the default.
    b.Keys(EnumControlAction::Grenade) = {};
    b.stickDeadzone = 0.5f;
    b.Save();
    const DeviceBindings loaded = DeviceBindings::Load();
    EXPECT_EQ(loaded.keys, b.keys);
    EXPECT_EQ(loaded.buttons, b.buttons);
    EXPECT_FLOAT_EQ(loaded.stickDeadzone, 0.5f);

    // Created after Save, so the component takes up the new bindings. J and K have lost their
    // actions, and only L is expected to send something.
    runtime->createEntity("Device Controls")->addComponent<DeviceControlsComponent>();
    key(SDL_SCANCODE_J, true);
    key(SDL_SCANCODE_K, true);
    key(SDL_SCANCODE_L, true);
    runtime->runFrames(1);
    EXPECT_EQ(sent, std::vector<std::string>{C::FireDown}) << "J and K are no longer bound; L fires";
}

struct BadBindingCase {
    const char* name;
    // The preference entry that gets the bad value, and also the text the warning must contain.
    const char* key;
    const char* value;
};

class BadBindingTest : public ControlsTest, public ::testing::WithParamInterface<BadBindingCase> {};

// One bad name discards the whole list of that action. "Space,Nonsense" must leave the default
// jump keys, W among them, and not a list holding just Space.
TEST_P(BadBindingTest, KeepsTheDefaultAndSaysSo) {
    PrefsManager::SaveString(GetParam().key, GetParam().value);
    const DeviceBindings loaded = DeviceBindings::Load();
    const DeviceBindings defaults = DeviceBindings::Defaults();
    EXPECT_EQ(loaded.keys, defaults.keys);
    EXPECT_EQ(loaded.buttons, defaults.buttons);
    bool warned = false;
    // The sink drops the level, so a line of any level counts as long as it names the preference
    // entry.
    for (const auto& line : log) warned = warned || line.find(GetParam().key) != std::string::npos;
    EXPECT_TRUE(warned);
}

INSTANTIATE_TEST_SUITE_P(Stored, BadBindingTest,
                         ::testing::Values(BadBindingCase{"UnknownKey", "Controls.Key.Jump", "Space,Nonsense"},
                                           BadBindingCase{"EmptyName", "Controls.Key.Fire", "J,,K"},
                                           BadBindingCase{"UnknownButton", "Controls.Pad.Fire", "x,turbo"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads the packaged overlay through a scene and drives its buttons with pointer events. Each
// control sends a press and a release, except the grenade, which sends a single text for both.
TEST_F(ControlsTest, OnScreenControlsPressAndRelease) {
    std::string error;
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson(
        "Controls", {{"name", "Controls"}, {"entities", nlohmann::json::array({{{"template", "UI/ControlsOverlay"}}})}},
        &error))
        << error;
    engine::Entity* overlay = runtime->find("ControlsOverlay");
    ASSERT_NE(overlay, nullptr);
    auto button = [&](const char* name) { return overlay->find(std::string("Buttons/") + name)->getComponent<engine::UIButton>(); };
    const engine::UIPointerEvent inside{1, {}, true};
    for (const char* name : {"Left", "Right", "Jump", "Fire", "Grenade"}) {
        button(name)->pointerDown(inside);
        button(name)->pointerUp(inside);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{C::MoveLeftDown, C::MoveLeftUp, C::MoveRightDown, C::MoveRightUp,
                                              C::JumpDown, C::JumpUp, C::FireDown, C::FireUp, C::Grenade}));

    // Touch areas are larger than the drawn buttons.
    for (const char* name : {"Left", "Right", "Jump", "Fire", "Grenade"}) {
        const engine::Rect drawn = button(name)->rect();
        // The hit area is worked out from the drawn rectangle, and it must be larger in both
        // directions, not merely equal.
        const engine::Rect hit = button(name)->hitArea(drawn);
        EXPECT_GT(hit.width, drawn.width) << name;
        EXPECT_GT(hit.height, drawn.height) << name;
    }

    // The keyboard hides them, and a control held at that moment lets go.
    sent.clear();
    // Right is held by touch when a key goes down. Hiding the buttons must release it, or
    // MoveRightUp would never come, since a hidden button gets no pointerUp in this test. No
    // device controls are created here, so the A key is expected to send nothing itself.
    button("Right")->pointerDown(inside);
    ASSERT_TRUE(button("Right")->isPressed());
    key(SDL_SCANCODE_A, true);
    runtime->runFrames(1);
    EXPECT_FALSE(overlay->find("Buttons")->activeSelf());
    EXPECT_FALSE(button("Right")->isPressed());
    for (auto& l : log) printf("LOG %s\n", l.c_str());
    EXPECT_EQ(sent, (std::vector<std::string>{C::MoveRightDown, C::MoveRightUp}));
}

// A wrong press text is refused while the scene loads, not when somebody presses the button, and
// the error quotes the text so that it can be found in the scene data.
TEST_F(ControlsTest, ControlBindingsNameOnlyControlOperations) {
    nlohmann::json scene = {
        {"name", "Bad"},
        {"entities",
         nlohmann::json::array({{{"name", "B"},
                                 {"components", nlohmann::json::array({{{"type", "UIButton"}},
                                                                        {{"type", "ControlButtonComponent"},
                                                                         {"press", "Dance"}}})}}})}};
    std::string error;
    EXPECT_FALSE(runtime->scenes().loadSceneFromJson("Bad", scene, &error));
    EXPECT_NE(error.find("Dance"), std::string::npos) << error;
}

// ---------------------------------------------------------------- recording

TEST_F(ControlsTest, RecordingTextRoundTrips) {
    InputRecordingModel model;
    model.world = 2;
    model.stage = 3;
    model.seed = 77;
    // Two commands may share a step, as at 12, and must keep their order. The end at 420 lies
    // after the last command at 400.
    model.entries = {{0, C::MoveRightDown}, {12, C::JumpDown}, {12, C::JumpUp}, {400, C::Grenade}};
    model.end = 420;
    // Comparing the texts covers whatever ToText writes; the checks below look at the parsed
    // fields themselves.
    EXPECT_EQ(InputRecordingModel::FromText(model.ToText()).ToText(), model.ToText());
    const InputRecordingModel back = InputRecordingModel::FromText(model.ToText());
    EXPECT_EQ(back.entries, model.entries);
    EXPECT_EQ(back.end, model.end);
    EXPECT_EQ(back.seed, 77u);
}

struct BadRecordingCase {
    const char* name;
    const char* text;
};

class BadRecordingTest : public ControlsTest, public ::testing::WithParamInterface<BadRecordingCase> {};

// FAIL returns from the test instead of throwing, so the catch block cannot swallow it. The
// message must mention a line, which lets the reader of a long recording find the fault.
TEST_P(BadRecordingTest, IsRefusedWithItsLine) {
    try {
        InputRecordingModel::FromText(GetParam().text);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line"), std::string::npos) << e.what();
    }
}

// A text starts with the header and version, then world, stage and seed, then step and command
// pairs in rising order, and closes with end. Step 4 after step 5 is refused, as is an end at 10
// after a command at 12. CutShort has no end line, which is how a recording that broke off is told
// from a finished one.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadRecordingTest,
    ::testing::Values(BadRecordingCase{"WrongHeader", "quillfire-input 2\n"},
                      BadRecordingCase{"UnknownCommand", "quillfire-input 1\n5 moveleftdown\n"},
                      BadRecordingCase{"StepsBackwards", "quillfire-input 1\n5 JumpDown\n4 JumpUp\n"},
                      BadRecordingCase{"NegativeStep", "quillfire-input 1\n-5 JumpDown\n"},
                      BadRecordingCase{"ThreeWords", "quillfire-input 1\n5 JumpDown now\n"},
                      BadRecordingCase{"AfterTheEnd", "quillfire-input 1\nend 10\n12 JumpDown\n"},
                      BadRecordingCase{"EndBeforeACommand", "quillfire-input 1\n12 JumpDown\nend 10\n"},
                      BadRecordingCase{"BadWorld", "quillfire-input 1\nworld 0\nend 10\n"},
                      BadRecordingCase{"CutShort", "quillfire-input 1\nworld 1\nstage 1\nseed 1\n5 JumpDown\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder exists but cannot be read as a recording, so a check for existence alone would not be
// enough. ADD_FAILURE keeps the loop going to the second name, where FAIL would leave the test.
TEST_F(ControlsTest, LoadingARecordingThatIsNoFileSaysSo) {
    std::filesystem::create_directories(root / "folder");
    for (const std::string name : {"folder", "missing.txt"}) {
        SCOPED_TRACE(name);
        try {
            InputRecordingModel::Load((root / name).string());
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("is not a file"), std::string::npos) << e.what();
        }
    }
}

// A scene load, then commands at known steps.
TEST_F(ControlsTest, ReplayFeedsEachCommandBeforeItsStep) {
    const std::string file = (root / "run.txt").string();
    const nlohmann::json scene = {{"name", "GameScene"}, {"entities", nlohmann::json::array()}};
    // Recording is armed here, but its steps count from the load of GameScene. After that, four
    // frames put MoveRightDown at step 4, ten more put the next two commands at 14, and the last
    // two frames make the end 16.
    InputRecording::StartRecording(*runtime, file, 1, 1, 5);
    runtime->runFrames(3);  // before the game scene: not recorded
    PlayerInputComponent::Send(C::JumpDown);
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson("GameScene", scene));
    runtime->runFrames(4);
    PlayerInputComponent::Send(C::MoveRightDown);
    runtime->runFrames(10);
    PlayerInputComponent::Send(C::MoveRightUp);
    PlayerInputComponent::Send(C::Grenade);
    runtime->runFrames(2);
    // Finish must succeed before the file is loaded below.
    ASSERT_TRUE(InputRecording::Finish());

    const InputRecordingModel recorded = InputRecordingModel::Load(file);
    EXPECT_EQ(recorded.entries, (std::vector<InputRecordingModel::Entry>{
                                    {4, C::MoveRightDown}, {14, C::MoveRightUp}, {14, C::Grenade}}));
    EXPECT_EQ(recorded.end, std::optional<std::uint64_t>(16));
    EXPECT_EQ(recorded.seed, 5u);

    // Played back in a fresh runtime: each command arrives as its step begins.
    runtime.reset();
    engine::Time::reset();
    runtime = std::make_unique<engine::Runtime>();
    sent.clear();
    std::vector<std::pair<std::uint64_t, std::string>> arrivals;
    // Takes the place of the fixture's observer and notes the step at which each command arrives.
    // CurrentStep is dereferenced, so commands may arrive only while steps are being counted.
    NetworkManager::SetObserver([&](const NetworkItemModel& m) {
        arrivals.push_back({*InputRecording::CurrentStep(), m.Value});
    });
    InputRecording::StartReplay(*runtime, recorded);
    EXPECT_TRUE(InputRecording::IsReplaying());
    // Seven frames before the scene, where the recording had three: the wait must not shift the
    // replay, as both count from the scene load.
    runtime->runFrames(7);
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson("GameScene", scene));
    // More frames than the 16 recorded steps, so every command has come due and none may be left
    // pending.
    runtime->runFrames(30);
    EXPECT_EQ(arrivals, (std::vector<std::pair<std::uint64_t, std::string>>{
                            {4, C::MoveRightDown}, {14, C::MoveRightUp}, {14, C::Grenade}}));
    EXPECT_EQ(InputRecording::PendingReplayCommands(), 0u);
}

TEST_F(ControlsTest, DevicesAndOnScreenControlsStayQuietDuringAReplay) {
    // An empty recording sends nothing of its own, so any text on the bus would have come from the
    // key or the on-screen button.
    InputRecording::StartReplay(*runtime, InputRecordingModel{});
    runtime->createEntity("Device Controls")->addComponent<DeviceControlsComponent>();
    engine::Entity* b = runtime->createEntity("Jump");
    b->addComponent<PlayerInputComponent>();
    b->addComponent<engine::UIButton>();
    auto* control = b->addComponent<ControlButtonComponent>();
    control->press = C::JumpDown;
    key(SDL_SCANCODE_D, true);
    runtime->runFrames(2);
    control->Press();
    EXPECT_TRUE(sent.empty());
}

}  // namespace
