#pragma once
#include <filesystem>
#include <string>

#include "app/scene_flow_fixture.h"
#include "engine/ui/ui_rect.h"
#include "game/app/start_up.h"

// The shipped title scene (and, when asked, other shipped scenes) with start-up, save and
// preferences in the test's folders; the scenes it leads to are stand-ins unless linked.
// Sounds are counted once the title is in.
class TitleSceneTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        ResetStartUpForTests();
        useShippedScene(ConstantsManager::TitleScene);
    }
    void TearDown() override {
        ResetStartUpForTests();
        SceneFlowTest::TearDown();
    }

    void useShippedScene(const std::string& name) {
        const std::filesystem::path shipped = std::filesystem::path(QUILLFIRE_TEST_ASSETS_DIR) / "scenes" / (name + ".json");
        const std::filesystem::path target = assets / "scenes" / (name + ".json");
        std::filesystem::remove(target);
        std::filesystem::create_symlink(shipped, target);
    }

    // The title, as the game starts with it; sounds are counted from here on.
    void openTitle() {
        startIn(ConstantsManager::TitleScene);
        feedback.clear();
    }

    engine::Entity* part(const std::string& path) const { return runtime->find("Title/" + path); }
    bool shown(const std::string& path) const {
        engine::Entity* e = part(path);
        return e && e->activeInHierarchy();
    }
    // A tap at the centre of the widget, through the widget system (covered widgets miss it).
    void tap(const std::string& path) {
        engine::Entity* e = runtime->find(path);
        ASSERT_NE(e, nullptr) << path;
        const engine::Vec2 centre = engine::uiRectOf(*e).center();
        engine::UISystem::pointerDown(engine::UISystem::kMousePointer, centre);
        engine::UISystem::pointerUp(engine::UISystem::kMousePointer, centre);
    }
    // Agrees to the terms and chooses low graphics, as a first launch asks.
    void passFirstLaunch() {
        tap("Title/Terms/AgreeButton");
        tap("Title/Graphics/LowButton");
    }
    int clicks() const {
        return feedback.count("sfx SfxClick");
    }
};
