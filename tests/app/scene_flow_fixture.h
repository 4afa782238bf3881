/*
 * Gives tests a small world in which scenes can be changed for real. SetUp builds an assets
 * folder, points the engine at it, resets the game's global state and creates the runtime last; a
 * test then calls startIn() and steps through later changes with finishTransition(). The helpers
 * read the overlay, the current scene and the captured log lines. Paths, log capture and game data
 * live outside the fixture object, so TearDown has to undo them for the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/game_reset.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/paths.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/app/constants_manager.h"
#include "game/app/boot/game_components.h"
#include "game/app/game_manager.h"
#include "game/app/game_resource_component.h"
#include "game/app/loading_component.h"
#include "game/app/popup_component.h"
#include "game/app/transition_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/player/player_manager.h"
#include "game/stage/level_reward_manager.h"
#include "support/feedback_recorder.h"
#include "support/log_capture.h"
#include "support/new_save.h"
#include "support/player_doubles.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

// Scene changes between small stand-in scenes: an assets folder that is the packaged one
// (templates, art, registry) except for its scenes, which each test writes. Every stand-in
// scene carries the loading overlay and the dialogs, and an entity "<scene> Marker". A fresh
// save and preferences in a temporary folder, recorded feedback, captured log lines.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        gameDir.emplace("quillfire_flow");
        const std::filesystem::path packaged = QUILLFIRE_TEST_ASSETS_DIR;
        assets = gameDir->root() / "assets";
        std::filesystem::create_directories(assets / "scenes");
        for (const auto& entry : std::filesystem::directory_iterator(packaged)) {
            // The scenes folder must stay a real directory: linked, writeScene() would write into
            // the packaged assets. The folder already exists at this point, so creating a link of
            // that name would also throw.
            if (entry.path().filename() == "scenes") continue;
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
        }
        engine::Paths::setAssetsPath(assets.string());
        // Starts before the registration and reset steps, so problems logged during set-up are
        // collected too.
        CaptureProblems(errors, &warnings);
        engine::Time::reset();
        engine::UISystem::reset();
        RegisterComponents(RegisterGameComponents);
        ResetGameForTests();
        StartWithNewPlayerData();

        for (const char* name : {ConstantsManager::TitleScene, ConstantsManager::MenuScene, ConstantsManager::GameScene,
                                 ConstantsManager::TutorialScene, ConstantsManager::MultiplayerScene}) {
            writeStandInScene(name);
        }
        runtime = std::make_unique<engine::Runtime>();
        // Persistent, so that the resources outlast the scene changes the tests make.
        runtime->createEntity("Game Resources")->addComponent<GameResourceComponent>()->entity().setPersistent(true);
    }

    // The runtime goes first, while the paths, game data and log capture its entities may use are
    // still in place. The temporary folder goes last, after the engine paths have been reset away
    // from it.
    void TearDown() override {
        runtime.reset();
        LevelRewardManager::ResetForTests();
        PlayerDataManager::ResetForTests();
        StopCapturingLog();
        engine::Paths::reset();
        gameDir.reset();
    }

    void writeScene(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test loads it. An existing scene of that name is overwritten.
        std::ofstream(assets / "scenes" / (name + ".json")) << text;
    }
    void writeStandInScene(const std::string& name) {
        // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. A
        // scene "Foo" gets the entity "Foo Marker", by which a test can tell which scene it is in.
        writeScene(name, R"({ "entities": [
            { "template": "UI/LoadingOverlay", "name": "Loading Overlay" },
            { "template": "UI/PopUps", "name": "Pop Ups" },
            { "name": ")" + name + R"( Marker" } ] })");
    }

    // Starts in the scene, as the application does with its first scene.
    void startIn(const std::string& name) {
        ASSERT_TRUE(runtime->scenes().loadScene(name));
        // One frame lets the new scene take its first update before the test looks at it.
        runtime->runFrames(1);
    }
    // Frames until no transition is in flight (at most `limit`); the frames it took.
    int finishTransition(int limit = 30) {
        // Returns 0 when nothing is in flight. Reaching the limit is not reported as a failure, so
        // a caller that needs the end of the transition must check its result, for example with
        // currentScene().
        int frames = 0;
        while (TransitionManager::IsLoading() && frames < limit) {
            runtime->runFrames(1);
            ++frames;
        }
        return frames;
    }
    std::string currentScene() const { return runtime->scenes().currentSceneName(); }

    // The overlay instances shown now, by name.
    std::vector<std::string> shownOverlays() const {
        // Without an overlay component the list is empty, the same result as an overlay with
        // nothing shown.
        std::vector<std::string> names;
        if (LoadingComponent* overlay = LoadingComponent::Instance()) {
            for (const auto& child : overlay->Holder()->children()) {
                if (child->activeInHierarchy()) names.push_back(child->name());
            }
        }
        return names;
    }
    bool overlayBackdropShown() const {
        LoadingComponent* overlay = LoadingComponent::Instance();
        return overlay && overlay->Panel()->activeInHierarchy();
    }

    // Registers a do-nothing player under the local player's id. The runtime owns the entity,
    // which is not made persistent here, so the pointer is meant for use within the current scene.
    NoOpPlayerComponent* registerLocalPlayer() {
        auto* player = runtime->createEntity("Registered Player")->addComponent<NoOpPlayerComponent>();
        PlayerManager::AddPlayerComponent(ConstantsManager::LocalPlayerId, engine::Ref<IPlayerComponent>(player));
        return player;
    }

    bool logged(const std::vector<std::string>& lines, const std::string& part) const { return AnyLineContains(lines, part); }

    // Optional so that the folder is created in SetUp and can be dropped at a chosen point in
    // TearDown.
    std::optional<TempGameDir> gameDir;
    std::filesystem::path assets;
    std::unique_ptr<engine::Runtime> runtime;
    // Plugged in for the life of the fixture, so sound and effect requests end up in its list
    // instead of reaching a player.
    FeedbackRecorder feedback;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};
