// The main menu: its tabs, the gold counter, the power-up stock and the version.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/platform/application_info.h"
#include "game/menus/menu_component.h"
#include "game/menus/menu_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/powerup_manager.h"
#include "menus/menu_scene_fixture.h"

namespace {

class MainMenuTest : public MenuSceneTest {
protected:
    // The menu's component sits on the root canvas. A missing one is reported as a test failure by
    // widget(), which then returns null.
    MenuComponent* menu() const { return widget<MenuComponent>("Canvas"); }

    struct TabView {
        std::vector<bool> buttonsEnabled;  // map, equip, armory, settings
        std::vector<bool> panelsShown;     // equip, armory, settings
    };
    // Takes a snapshot of the tab bar in the fixed order the cases rely on. A button counts as
    // enabled by its own flag, whereas a panel counts as shown when it and its parents are active.
    TabView tabs() const {
        TabView view;
        for (const char* name : {"WorldButton", "EquipButton", "ArmoryButton", "SettingsButton"}) {
            view.buttonsEnabled.push_back(button(std::string("Canvas/TabBar/") + name)->interactable);
        }
        for (const char* name : {"Equip", "Armory", "Settings"}) view.panelsShown.push_back(shown(std::string("Canvas/") + name));
        return view;
    }
};

// Gold and stock are changed before the menu opens, so this covers what it reads on start rather
// than later updates. A fresh stock holds ten of each: adding 2 gives 12, adding -3 gives 7.
// Opening without the recorder lets the music reach the real sound player, whose source is
// examined at the end.
TEST_F(MainMenuTest, TheMenuOpensOnTheMapWithItsMusicTheGoldTheStockAndTheVersion) {
    GoldManager::AddGold(1234);
    PowerupManager::AddPlusHealth(2);
    PowerupManager::AddPlusDamage(-3);
    openMenu(false);
    EXPECT_EQ(tabs().buttonsEnabled, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(tabs().panelsShown, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(text(GoldText), "1234");
    EXPECT_EQ(text("Canvas/TopBar/PlusHealth/Text"), "12");
    EXPECT_EQ(text("Canvas/TopBar/PlusDamage/Text"), "7");
    EXPECT_EQ(text("Canvas/TopBar/Version"), "v" + engine::ApplicationInfo::version());
    SoundComponent* player = SoundComponent::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->BgmSource()->clipName().find("BgmBoss"), std::string::npos);
    EXPECT_TRUE(player->BgmSource()->loop);
}

// The disabled button marks the tab that is open. The map has no panel of its own, so its case
// differs from an unknown index by the disabled map button alone.
TEST_F(MainMenuTest, EachTabShowsItsPanelAndDisablesItsButtonAndOtherIndexesShowNone) {
    struct Case {
        int index;
        TabView view;
    };
    const std::vector<Case> cases = {
        {MenuManager::WorldIndex, {{false, true, true, true}, {false, false, false}}},
        {MenuManager::EquipIndex, {{true, false, true, true}, {true, false, false}}},
        {MenuManager::ArmoryIndex, {{true, true, false, true}, {false, true, false}}},
        {MenuManager::SettingsIndex, {{true, true, true, false}, {false, false, true}}},
        {-1, {{true, true, true, true}, {false, false, false}}},
        {4, {{true, true, true, true}, {false, false, false}}},
        {1000, {{true, true, true, true}, {false, false, false}}},
    };
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.index));
        // Without this the cases 4 and 1000 would begin with no panel shown, as -1 left it, and
        // would pass even if those indexes were ignored.
        MenuManager::ShowSettings();  // from another tab each time
        menu()->UpdateMenuTab(c.index);
        EXPECT_EQ(tabs().buttonsEnabled, c.view.buttonsEnabled);
        EXPECT_EQ(tabs().panelsShown, c.view.panelsShown);
    }
}

// Covers three ways to switch: a press handed straight to the button, a tap that has to find the
// button through the widget system, and the manager's calls, which need no button.
TEST_F(MainMenuTest, TabButtonsSwitchThenClickAndTheManagerSwitchesFromAnywhere) {
    openMenu();
    press("Canvas/TabBar/ArmoryButton");
    EXPECT_TRUE(shown("Canvas/Armory"));
    EXPECT_EQ(recorder->sounds(EnumSound::SfxClick), 1);
    tap("Canvas/TabBar/SettingsButton");
    EXPECT_TRUE(shown("Canvas/Settings"));
    EXPECT_FALSE(shown("Canvas/Armory"));
    MenuManager::ShowEquip();
    EXPECT_TRUE(shown("Canvas/Equip"));
    MenuManager::ShowWorld();
    EXPECT_EQ(tabs().panelsShown, (std::vector<bool>{false, false, false}));
    // Both panels are hidden by now; their texts can still be looked up by path.
    EXPECT_EQ(text("Canvas/Equip/Panel/Title"), "Equipment");
    EXPECT_EQ(text("Canvas/Armory/Panel/Title"), "Armory");
}

// The manager can be called from any scene, so its calls must cope with a menu that was destroyed
// by the scene change. Each error line gathered during the run becomes a failure of its own.
TEST_F(MainMenuTest, ASwitchAfterTheMenuIsGoneDoesNothing) {
    openMenu();
    ASSERT_TRUE(TransitionManager::LoadWorldStage());
    finishTransition();
    ASSERT_EQ(currentScene(), ConstantsManager::GameScene);
    MenuManager::ShowSettings();
    MenuManager::ShowWorld();
    for (const auto& line : errors) ADD_FAILURE() << line;
}

// The gold counter's contract: without the request the balance shows at once; with it the
// counter counts up in whole numbers over half a second with the coin sound, from OldGold or,
// when that is 0 or less, from the number shown; the request is then cleared.
TEST_F(MainMenuTest, TheGoldCounterJumpsOrCountsUpAsTheGameStateAsks) {
    // The halfway number is the middle between start and balance: from 600 to 1200 it is 900, from
    // the shown 200 it is 700.
    struct Case {
        const char* name;
        bool animate;
        int oldGold;
        int shownFirst, halfWay, coinSounds;
    };
    // The counter shows 200 before each case; the balance becomes 1200.
    const std::vector<Case> cases = {
        {"no request", false, 600, 1200, 1200, 0},
        {"from OldGold", true, 600, 600, 900, 1},
        {"OldGold 0, from the shown number", true, 0, 200, 700, 1},
        {"OldGold below 0, from the shown number", true, -50, 200, 700, 1},
    };
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the request off the counter jumps to 200, whatever the previous case left behind.
        // The recorder is cleared afterwards so that the count below belongs to this case.
        GameManager::SetIsUpdateGoldWithAnimation(false);
        PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 200);
        GoldManager::UpdatePlayerGold();
        ASSERT_EQ(text(GoldText), "200");
        recorder->clear();

        GameManager::SetIsUpdateGoldWithAnimation(c.animate);
        GameManager::SetOldGold(c.oldGold);
        PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 1200);
        GoldManager::UpdatePlayerGold();
        EXPECT_EQ(text(GoldText), std::to_string(c.shownFirst));
        EXPECT_FALSE(GameManager::GetIsUpdateGoldWithAnimation());
        // Showing the gold clears the request but leaves OldGold as it was.
        EXPECT_EQ(GameManager::GetOldGold(), c.oldGold);
        EXPECT_EQ(recorder->sounds(EnumSound::SfxGainCoin), c.coinSounds);

        // Half of the counting time in frames: 0.5 s * 60 / 2 = 15. The wait that follows runs
        // past the end, so the counter must also stop exactly on the balance.
        runtime->runFrames(static_cast<int>(MenuComponent::GoldCountTime * FramesPerSecond / 2));
        EXPECT_EQ(text(GoldText), std::to_string(c.halfWay));
        wait(MenuComponent::GoldCountTime);
        EXPECT_EQ(text(GoldText), "1200");
        // Still the same count: the coin sound plays once at the start, not with every step of the
        // counter.
        EXPECT_EQ(recorder->sounds(EnumSound::SfxGainCoin), c.coinSounds);
    }
}

// Choosing a stage stores the balance as OldGold, here 300. The award then raises the balance to
// 750 while the menu is still open, and the rebuilt menu has to count from the stored number.
TEST_F(MainMenuTest, TheMenuCountsUpToTheGoldWonWhenItComesBackFromAStage) {
    GoldManager::AddGold(300);
    openMenu();
    press(stagePath(1, 1));
    EXPECT_EQ(GameManager::GetOldGold(), 300);
    GoldManager::AddGold(450);  // the stage's award
    GameManager::SetIsUpdateGoldWithAnimation(true);
    reopenMenu();
    // Frames have already run since the menu came back, so the counter may have left 300. A range
    // is checked instead of an exact number.
    const int first = std::stoi(text(GoldText));
    EXPECT_GE(first, 300);
    EXPECT_LT(first, 750);
    wait(MenuComponent::GoldCountTime);
    EXPECT_EQ(text(GoldText), "750");
}

}  // namespace
