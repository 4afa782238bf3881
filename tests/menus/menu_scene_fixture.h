#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scene_flow_fixture.h"
#include "engine/platform/application_info.h"
#include "engine/platform/prefs.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/app/feedback_sink.h"
#include "game/app/sound_component.h"
#include "game/app/sound_manager.h"
#include "game/app/start_up.h"

// The shipped scenes with start-up, save, preferences and database in the test's folders.
// openMenu() starts the game in the menu scene (as the application does with its first
// scene); the menu's sounds then go to a recording player.
class MenuSceneTest : public SceneFlowTest {
protected:
    static constexpr int FramesPerSecond = 60;

    void SetUp() override {
        SceneFlowTest::SetUp();
        engine::Prefs::reload();  // the preferences of this test's folder, not an earlier one's
        ResetStartUpForTests();
        engine::ApplicationInfo::setHeadless(true);
        const std::filesystem::path packagedScenes = std::filesystem::path(QUILLFIRE_TEST_ASSETS_DIR) / "scenes";
        for (const auto& entry : std::filesystem::directory_iterator(packagedScenes)) {
            const auto target = assets / "scenes" / entry.path().filename();
            std::filesystem::remove(target);
            std::filesystem::create_symlink(entry.path(), target);
        }
    }
    void TearDown() override {
        ResetStartUpForTests();
        engine::ApplicationInfo::setHeadless(false);
        SceneFlowTest::TearDown();
    }

    // Starts in the menu scene and lets its components start; with `record` the sounds are
    // counted from here on, without it they reach the scene's own sound player.
    void openMenu(bool record = true) {
        if (!record) FeedbackSink::Set(nullptr);
        startIn(ConstantsManager::MenuScene);
        if (!record) return;
        feedback.clear();
        recorder = &feedback;
    }
    // Back to the menu through a scene change, as from a stage.
    void reopenMenu() {
        ASSERT_TRUE(TransitionManager::LoadMenu());
        finishTransition();
        ASSERT_EQ(currentScene(), ConstantsManager::MenuScene);
        runtime->runFrames(1);
    }
    void wait(float seconds) { runtime->runFrames(static_cast<int>(seconds * FramesPerSecond) + 1); }

    engine::Entity* at(const std::string& path) const {
        engine::Entity* found = runtime->find(path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    template <class T>
    T* widget(const std::string& path) const {
        engine::Entity* holder = at(path);
        T* found = holder ? holder->getComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    engine::UIButton* button(const std::string& path) const { return widget<engine::UIButton>(path); }
    std::string text(const std::string& path) const {
        auto* label = widget<engine::UIText>(path);
        return label ? label->text : std::string("<missing>");
    }
    std::string sprite(const std::string& path) const {
        auto* image = widget<engine::UIImage>(path);
        return image ? image->atlas + ":" + image->sprite : std::string("<missing>");
    }
    bool shown(const std::string& path) const {
        engine::Entity* entity = at(path);
        return entity && entity->activeInHierarchy();
    }
    bool interactable(const std::string& path) const {
        engine::UIButton* found = button(path);
        return found && found->interactableInHierarchy();
    }
    // A press of the button as the keyboard's Enter or the gamepad's south button gives it.
    void press(const std::string& path) {
        if (engine::UIButton* found = button(path)) found->submit();
    }
    // A tap at the centre of the entity, through the widget system (what lies above it takes it).
    void tap(const std::string& path) {
        engine::Entity* entity = at(path);
        if (!entity) return;
        const engine::Vec2 centre = engine::uiRectOf(*entity).center();
        engine::UISystem::pointerDown(engine::UISystem::kMousePointer, centre);
        engine::UISystem::pointerUp(engine::UISystem::kMousePointer, centre);
    }

    static std::string stagePath(int world, int stage) {
        return "Canvas/Map/Worlds/World" + std::to_string(world) + "/Stage" + std::to_string(stage);
    }
    static constexpr const char* Briefing = "Canvas/Briefing/Panel";
    static constexpr const char* StartButton = "Canvas/Briefing/Panel/Window/StartButton";
    static constexpr const char* BackButton = "Canvas/Briefing/Panel/Window/BackButton";
    static constexpr const char* GoldText = "Canvas/TopBar/Gold/Text";

    FeedbackRecorder* recorder = nullptr;
};
