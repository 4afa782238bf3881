// The menu without pointing: keyboard and gamepad focus move between the buttons that can be
// reached, the focused one is framed, and Enter or the south button presses it.
#include <string>

#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "game/stage/powerup_manager.h"
#include "menus/menu_scene_fixture.h"

namespace {

using MenuNavigationTest = MenuSceneTest;

// Moves the focus forward until `target` has it; false when it never comes.
bool focusOn(engine::UIButton* target) {
    // The limit of sixty steps ends the search when the target cannot take the focus. The focus
    // moves before it is compared, so a target that already has it is found again only when the
    // focus comes back round.
    for (int step = 0; step < 60; ++step) {
        engine::UISystem::navigate(engine::UISystem::Navigation::Next);
        if (engine::UISystem::focused() == target) return true;
    }
    return false;
}

TEST_F(MenuNavigationTest, AStageCanBeChosenSlottedAndStartedWithoutPointing) {
    openMenu();
    ASSERT_TRUE(focusOn(button(stagePath(1, 1))));
    // The focus frame is placed during a frame of the run, so one has to pass before its position
    // is read.
    runtime->runFrames(1);
    EXPECT_TRUE(shown("Canvas/FocusFrame"));
    const engine::Rect frame = engine::uiRectOf(*at("Canvas/FocusFrame"));
    const engine::Rect stage = engine::uiRectOf(*at(stagePath(1, 1)));
    // The frame surrounds the focused button: same centre, but wider.
    EXPECT_EQ(frame.center(), stage.center());
    EXPECT_GT(frame.width, stage.width);
    EXPECT_FALSE(focusOn(button(stagePath(1, 2)))) << "a locked stage takes no focus";

    // The failed search for the locked stage has carried the focus away, so it must be brought
    // back before submitting.
    ASSERT_TRUE(focusOn(button(stagePath(1, 1))));
    ASSERT_TRUE(engine::UISystem::submit());
    ASSERT_TRUE(shown(Briefing));
    // The map below the briefing is out of reach.
    EXPECT_FALSE(focusOn(button("Canvas/Map/NextButton")));
    ASSERT_TRUE(focusOn(button(std::string(Briefing) + "/Window/Slots/Slot1")));
    ASSERT_TRUE(engine::UISystem::submit());
    ASSERT_TRUE(focusOn(button(std::string(Briefing) + "/Picker/Panel/HealthButton")));
    ASSERT_TRUE(engine::UISystem::submit());
    ASSERT_TRUE(focusOn(button(StartButton)));
    ASSERT_TRUE(engine::UISystem::submit());
    // The start button has begun the change of scene, which is left unfinished here. The slotted
    // power-up has been taken from the stock of ten, leaving 9.
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::GameScene);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth), 9);
}

// The windows are opened and closed in one run, so a window that kept the focus to itself after
// closing would make the next opener, or the map tab at the end, unreachable.
TEST_F(MenuNavigationTest, EveryTabAndSettingsWindowCanBeReachedAndLeft) {
    openMenu();
    ASSERT_TRUE(focusOn(button("Canvas/TabBar/SettingsButton")));
    ASSERT_TRUE(engine::UISystem::submit());
    for (const char* opener : {"ControlsButton", "CreditsButton", "GraphicsButton"}) {
        SCOPED_TRACE(opener);
        ASSERT_TRUE(focusOn(button(std::string("Canvas/Settings/Panel/") + opener)));
        ASSERT_TRUE(engine::UISystem::submit());
        // The controls window closes with a button named differently from the other two. The path
        // names that button, not the window, and the button counts as hidden once its window is.
        const std::string window = std::string("Canvas/Settings/") +
                                   (std::string(opener) == "ControlsButton"  ? "ControlsWindow/Panel/DoneButton"
                                    : std::string(opener) == "CreditsButton" ? "CreditsWindow/Panel/CloseButton"
                                                                               : "GraphicsWindow/Panel/CloseButton");
        ASSERT_TRUE(focusOn(button(window)));
        ASSERT_TRUE(engine::UISystem::submit());
        EXPECT_FALSE(shown(window));
    }
    ASSERT_TRUE(focusOn(button("Canvas/TabBar/WorldButton")));
    ASSERT_TRUE(engine::UISystem::submit());
    EXPECT_FALSE(shown("Canvas/Settings"));
}

}  // namespace
