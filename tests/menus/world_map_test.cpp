// The world map of the menu: which stages are open, the pager, the briefing and its Start.
#include "game/app/popup_manager.h"
#include "game/menus/daily_reward_component.h"
#include "game/menus/leaderboard_menu_component.h"
#include <string>
#include <vector>

#include "game/armory/database_query_manager.h"
#include "game/menus/world_component.h"
#include "game/menus/world_select_component.h"
#include "game/menus/world_select_hint.h"
#include "game/menus/world_stage_briefing_component.h"
#include "game/stage/mystery_box_component.h"
#include "game/stage/gold_manager.h"
#include "game/stage/powerup_manager.h"
#include "game/stage/world_stage_manager.h"
#include "menus/menu_scene_fixture.h"

namespace {

constexpr const char* CircleRed = "menu_map:map/circle_red";
constexpr const char* CircleGreen = "menu_map:map/circle_green";
constexpr const char* LineRed = "menu_map:map/line_red";
constexpr const char* LineGreen = "menu_map:map/line_green";

class WorldMapTest : public MenuSceneTest {
protected:
    static std::string worldPath(int world) { return "Canvas/Map/Worlds/World" + std::to_string(world); }
    WorldComponent* page(int world) const { return widget<WorldComponent>(worldPath(world)); }
    WorldSelectComponent* pager() const { return widget<WorldSelectComponent>("Canvas/Map"); }

    // Only stores the progress. With the menu already open, a test must call CheckStages or reopen
    // the menu before the map shows it.
    void setProgress(int world, int stage) {
        PlayerDataManager::SetInt(EnumPlayerDetails::World, world);
        PlayerDataManager::SetInt(EnumPlayerDetails::Stage, stage);
    }
    // Every line piece of a group wears the same sprite; "" when they differ.
    std::string lineSprite(int world, int group) const {
        // The result is compared with LineRed or LineGreen, so the "" returned for mixed pieces,
        // or for a holder without pieces, matches neither and fails the check. Each piece is named
        // as atlas and sprite joined by a colon, the form those constants have.
        engine::Entity* holder = at(worldPath(world) + "/Path/Line" + std::to_string(group));
        std::string seen;
        for (const auto& piece : holder->children()) {
            const auto* image = piece->getComponent<engine::UIImage>();
            const std::string one = image->atlas + ":" + image->sprite;
            if (!seen.empty() && one != seen) return "";
            seen = one;
        }
        return seen;
    }
    float unlockableAlpha(int world) const {
        return widget<engine::UIImage>(worldPath(world) + "/Unlocks/Items/Item1")->color.a;
    }
    // Slots a power-up through the briefing's slot button and the picker.
    void slot(int index, const std::string& kindButton) {
        // The index counts from 0 and the scene's slots from 1, so slot(0, ...) presses Slot1.
        // That press has to come first, since it picks the slot the picker's button then fills.
        press(std::string(Briefing) + "/Window/Slots/Slot" + std::to_string(index + 1));
        press(std::string(Briefing) + "/Picker/Panel/" + kindButton);
    }
};

// What a world page shows for one stored progress: per stage open or not (circle, lock,
// button), per line group green or not, and whether its unlockables are dimmed.
struct WorldView {
    int world;
    // Entry 0 is stage 1, and there are five entries against four line groups. In the cases below
    // group g is green exactly when stage g + 1 is open: at 2-3, groups 1 and 2 of world 2 are
    // green and 3 and 4 red.
    std::vector<bool> open;
    std::vector<bool> lineGreen;
    bool dimmed;
};
struct ProgressCase {
    const char* name;
    int world, stage;
    std::vector<WorldView> worlds;
};

// Three kinds of world come up: one before the stored world is wholly open, the stored world is
// open up to the stored stage, and one after it is shut with its unlockables dimmed. The dimming
// goes by world alone, so world 2 at stage 3 is at full alpha though its last stages are still
// locked.
TEST_F(WorldMapTest, CheckStagesColoursAndLocksEachWorldByTheFurthestStage) {
    const std::vector<ProgressCase> cases = {
        {"new player",
         1,
         1,
         {{1, {true, false, false, false, false}, {false, false, false, false}, false},
          {2, {false, false, false, false, false}, {false, false, false, false}, true},
          {3, {false, false, false, false, false}, {false, false, false, false}, true}}},
        {"world 2 stage 3",
         2,
         3,
         {{1, {true, true, true, true, true}, {true, true, true, true}, false},
          {2, {true, true, true, false, false}, {true, true, false, false}, false},
          {3, {false, false, false, false, false}, {false, false, false, false}, true}}},
        {"last world",
         3,
         5,
         {{1, {true, true, true, true, true}, {true, true, true, true}, false},
          {2, {true, true, true, true, true}, {true, true, true, true}, false},
          {3, {true, true, true, true, true}, {true, true, true, true}, false}}},
    };
    openMenu();
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        setProgress(c.world, c.stage);
        for (const WorldView& view : c.worlds) {
            SCOPED_TRACE("world " + std::to_string(view.world));
            page(view.world)->CheckStages();
            page(view.world)->CheckUnlockables();
            for (int stage = 1; stage <= 5; ++stage) {
                const bool open = view.open[stage - 1];
                const std::string path = stagePath(view.world, stage);
                EXPECT_EQ(button(path)->interactable, open) << "stage " << stage;
                EXPECT_EQ(sprite(path), open ? CircleGreen : CircleRed) << "stage " << stage;
                EXPECT_EQ(at(path + "/Lock")->activeSelf(), !open) << "stage " << stage;
            }
            for (int group = 1; group <= 4; ++group) {
                EXPECT_EQ(lineSprite(view.world, group), view.lineGreen[group - 1] ? LineGreen : LineRed) << "line " << group;
            }
            EXPECT_FLOAT_EQ(unlockableAlpha(view.world), view.dimmed ? WorldComponent::LockedUnlockableAlpha : 1.0f);
        }
    }
}

// No CheckStages here: the colours must come from opening the menu. With 2-3 stored, line group 2
// is green since it goes with stage 3, and group 3 waits for stage 4.
TEST_F(WorldMapTest, TheShownWorldIsCheckedWhenTheMenuOpens) {
    setProgress(2, 3);
    openMenu();
    EXPECT_EQ(sprite(stagePath(2, 3)), CircleGreen);
    EXPECT_EQ(sprite(stagePath(2, 4)), CircleRed);
    EXPECT_EQ(lineSprite(2, 2), LineGreen);
    EXPECT_EQ(lineSprite(2, 3), LineRed);
}

// Stars fill in order: a result of 2 lights Star1 and Star2 and leaves Star3 empty. Stage 3 has no
// result stored here and shows three empty stars, though it is open.
TEST_F(WorldMapTest, AStagesBestResultShowsAsLitStarsUnderItsCircle) {
    setProgress(1, 3);
    WorldStageManager::SetStageStar(1, 1, 2);
    WorldStageManager::SetStageStar(1, 2, 3);
    openMenu();
    const std::vector<std::vector<std::string>> expected = {
        {"ui:ui/star_full", "ui:ui/star_full", "ui:ui/star_empty"},
        {"ui:ui/star_full", "ui:ui/star_full", "ui:ui/star_full"},
        {"ui:ui/star_empty", "ui:ui/star_empty", "ui:ui/star_empty"},
    };
    for (int stage = 1; stage <= 3; ++stage) {
        for (int star = 1; star <= 3; ++star) {
            EXPECT_EQ(sprite(stagePath(1, stage) + "/Stars/Star" + std::to_string(star)), expected[stage - 1][star - 1])
                << stage << " " << star;
        }
    }
}

// The page index is the stored world held within 1 to 3, less one: 7 gives index 2, and 0 and -4
// both give index 0. On the first page Previous is off; on the last Next is off and the
// coming-soon part shows.
TEST_F(WorldMapTest, TheMapOpensOnTheFurthestWorldKeptToTheWorldsThatExist) {
    struct Case {
        int storedWorld;
        int shownIndex;
        bool previous, next, comingSoon;
    };
    // A save imported or loaded from the online copy can name a world the map does not have.
    const std::vector<Case> cases = {
        {1, 0, false, true, false}, {2, 1, true, true, false}, {3, 2, true, false, true},
        {7, 2, true, false, true},  {0, 0, false, true, false}, {-4, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("World " + std::to_string(c.storedWorld));
        setProgress(c.storedWorld, 1);
        if (currentScene() == ConstantsManager::MenuScene) {
            reopenMenu();
        } else {
            openMenu();
        }
        EXPECT_EQ(pager()->GetWorldIndex(), c.shownIndex);
        for (int world = 1; world <= 3; ++world) EXPECT_EQ(shown(worldPath(world)), world - 1 == c.shownIndex) << world;
        EXPECT_EQ(interactable("Canvas/Map/PreviousButton"), c.previous);
        EXPECT_EQ(interactable("Canvas/Map/NextButton"), c.next);
        EXPECT_EQ(shown("Canvas/Map/ComingSoon"), c.comingSoon);
    }
    for (const auto& line : errors) ADD_FAILURE() << line;
}

TEST_F(WorldMapTest, PagingShowsEachWorldAndItsBackgroundSlidesIntoPlace) {
    openMenu();
    // Positions are held by index from 0, so at(1) is the rest place of Background2. It is copied
    // before the first turn, to compare with the place after each slide.
    const engine::Vec2 rest = pager()->worldBackgroundOriginalPositions.at(1);
    engine::Entity* background = at("Canvas/Map/Backgrounds/Background2");
    press("Canvas/Map/NextButton");
    EXPECT_TRUE(shown(worldPath(2)));
    EXPECT_FALSE(shown(worldPath(1)));
    EXPECT_TRUE(interactable("Canvas/Map/PreviousButton"));
    wait(WorldSelectComponent::SlideTime);
    EXPECT_EQ(background->localPosition(), rest);
    EXPECT_EQ(background->parent()->children().back().get(), background) << "the shown background is drawn last";

    press("Canvas/Map/NextButton");
    EXPECT_FALSE(interactable("Canvas/Map/NextButton"));
    EXPECT_TRUE(shown("Canvas/Map/ComingSoon"));
    press("Canvas/Map/PreviousButton");
    press("Canvas/Map/PreviousButton");
    EXPECT_TRUE(shown(worldPath(1)));
    EXPECT_FALSE(interactable("Canvas/Map/PreviousButton"));
    wait(WorldSelectComponent::SlideTime);
    // Leaving world 2 sends its background below its rest place by hiddenDrop. Two turns forward
    // and two back made the four clicks counted after this.
    const engine::Vec2 hidden = rest - engine::Vec2{0.0f, pager()->hiddenDrop};
    EXPECT_EQ(background->localPosition(), hidden);
    EXPECT_EQ(recorder->sounds(EnumSound::SfxClick), 4);
}

TEST_F(WorldMapTest, ChoosingAStageShowsItsStarLinesAndEndsTheTutorial) {
    int hints = 0;
    bool hintShown = false;
    // The step is called with true to show the hint and false to hide it. One showing and one
    // hiding make the 2 calls counted at the end; reopening the menu must add none.
    WorldSelectHint::SetStep([&](bool shown) {
        ++hints;
        hintShown = shown;
    });
    openMenu();
    EXPECT_TRUE(hintShown) << "a new player is shown the way to the first stage";
    GoldManager::AddGold(250);
    press(stagePath(1, 1));
    EXPECT_FALSE(hintShown);
    EXPECT_FALSE(PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial));
    EXPECT_EQ(GameManager::GetOldGold(), 250);
    EXPECT_EQ(recorder->sounds(EnumSound::SfxClick), 1);

    const LevelRewardModel row = LevelRewardManager::GetLevelRewardModel(1, 1);
    const std::string lines = std::string(Briefing) + "/Window/Reward";
    const std::string enemies = std::to_string(row.EnemyCount);
    const std::string prisoners = std::to_string(row.PrisonerCount);
    // Before the stage is played the line shows the goal on both sides, as in " (8/8)" for a row
    // with 8 enemies, with the leading space as part of the text.
    EXPECT_EQ(text(lines + "1/RewardText"), " (" + enemies + "/" + enemies + ")");
    EXPECT_EQ(text(lines + "2/RewardText"), " (" + prisoners + "/" + prisoners + ")");
    EXPECT_EQ(text(lines + "3/RewardText"), "") << "the finishing star asks for nothing more";
    for (int line = 1; line <= 3; ++line) EXPECT_EQ(text(lines + std::to_string(line) + "/GoldText"), std::to_string(row.GoldPerStar));
    EXPECT_TRUE(interactable(StartButton));

    // Back does not bring the tutorial back.
    press(BackButton);
    EXPECT_FALSE(shown(Briefing));
    EXPECT_FALSE(PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial));
    reopenMenu();
    EXPECT_EQ(hints, 2) << "the hint is not shown again";
    // The step refers to locals of this test, so it is taken out before they go.
    WorldSelectHint::SetStep(nullptr);
}

TEST_F(WorldMapTest, AStageWithoutARewardRowIsLoggedAndCannotBeStarted) {
    openMenu();
    DatabaseTables tables;
    // The new tables start empty and are handed over as a whole, so the power-up models have to be
    // copied too. Among the reward rows only 11, world 1 stage 1, is left out.
    tables.powerupModels = DatabaseQueryManager::GetPowerupModels();
    for (const LevelRewardModel& row : DatabaseQueryManager::GetLevelRewardModels()) {
        if (row.WorldLevel != 11) tables.levelRewardModels.push_back(row);
    }
    DatabaseQueryManager::SetForTests(tables);

    press(stagePath(1, 1));
    EXPECT_TRUE(shown(Briefing));
    EXPECT_TRUE(logged(errors, "Stage 1-1 has no reward row"));
    EXPECT_FALSE(interactable(StartButton));
    // The button is off, so the handler is called directly: it must refuse by itself, starting no
    // load and leaving the game state at MainMenu.
    widget<WorldStageBriefingComponent>("Canvas/Briefing")->OnClickStartButton();
    EXPECT_FALSE(TransitionManager::IsLoading());
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::MainMenu);

    // A stage that has its row can be started again.
    setProgress(1, 2);
    press(BackButton);
    // Stage 1-2 is locked for a new player, so the progress just stored has to reach the page
    // through CheckStages before its button can be pressed.
    page(1)->CheckStages();
    press(stagePath(1, 2));
    EXPECT_TRUE(interactable(StartButton));
}

// Each kind starts with a stock of 10. Two kinds are slotted, so one Start leaves 9 of each and
// the 10 of PlusLife; taking the slots again on the second press would leave 8.
TEST_F(WorldMapTest, ADoubleStartTakesTheSlottedPowerUpsOnce) {
    openMenu();
    press(stagePath(1, 1));
    slot(0, "HealthButton");
    slot(2, "DamageButton");
    EXPECT_EQ(PowerupManager::GetTotalHealth(), PowerupManager::GetValue(EnumPowerup::PlusHealth));

    press(StartButton);
    press(StartButton);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth), 9);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusDamage), 9);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusLife), 10);
    EXPECT_EQ(text("Canvas/TopBar/PlusHealth/Text"), "9");
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::GameScene);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth), 9);
    EXPECT_EQ(PowerupManager::GetTotalHealth(), PowerupManager::GetValue(EnumPowerup::PlusHealth)) << "the slots stay for the stage";
}

TEST_F(WorldMapTest, StartIsIgnoredWhileALoadIsInFlight) {
    openMenu();
    press(stagePath(1, 1));
    slot(1, "HealthButton");
    // This load to the menu is the one in flight. Start must then take nothing from the stock,
    // make no click and leave the load's target as it is.
    ASSERT_TRUE(TransitionManager::LoadMenu());
    const int clicks = recorder->sounds(EnumSound::SfxClick);
    press(StartButton);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth), 10);
    EXPECT_EQ(TransitionManager::LoadingSceneName(), ConstantsManager::MenuScene);
    EXPECT_EQ(recorder->sounds(EnumSound::SfxClick), clicks);
}

TEST_F(WorldMapTest, AFilledSlotShowsThePictureOfItsKind) {
    openMenu();
    press(stagePath(1, 1));
    const std::string slots = std::string(Briefing) + "/Window/Slots/Slot";
    slot(0, "DamageButton");
    slot(1, "HealthButton");
    EXPECT_EQ(sprite(slots + "1/Icon"), "pickups:powerup/PlusDamage");
    EXPECT_EQ(sprite(slots + "2/Icon"), "pickups:powerup/PlusHealth");
    EXPECT_TRUE(shown(slots + "1/Icon"));
    EXPECT_FALSE(shown(slots + "1/Empty"));
    EXPECT_FALSE(shown(slots + "3/Icon"));
    EXPECT_TRUE(shown(slots + "3/Empty"));
    // Filling a slot that is already filled replaces its kind, so slots 1 and 2 now both hold
    // health and no slot holds damage.
    slot(0, "HealthButton");
    EXPECT_EQ(sprite(slots + "1/Icon"), "pickups:powerup/PlusHealth");

    // The picker counts what the other slots have taken.
    PlayerDataManager::SetInt(EnumPlayerDetails::PlusHealth, 2);
    press(slots + "3");
    // Stock 2 less the two health power-ups in slots 1 and 2 leaves 0, and a kind at 0 cannot be
    // picked. Damage was freed by the refill of slot 1 and still can.
    EXPECT_EQ(text(std::string(Briefing) + "/Picker/Panel/HealthButton/Count"), "0");
    EXPECT_FALSE(interactable(std::string(Briefing) + "/Picker/Panel/HealthButton"));
    EXPECT_TRUE(interactable(std::string(Briefing) + "/Picker/Panel/DamageButton"));
}

TEST_F(WorldMapTest, TheSideMenuKeepsOnePanelOpen) {
    // 600 gold is enough for one box: the purchase further down takes 500 and leaves 100.
    GoldManager::AddGold(600);
    openMenu();
    auto* box = widget<MysteryBoxComponent>("Canvas/MysteryBox");
    press("Canvas/Map/SideMenu/MysteryBoxButton");
    EXPECT_TRUE(box->IsOpen);
    EXPECT_TRUE(button("Canvas/MysteryBox/MysteryBoxGroup/OpenButton")->interactable);
    press("Canvas/Map/SideMenu/MysteryBoxButton");
    EXPECT_FALSE(box->IsOpen);
    EXPECT_EQ(recorder->sounds(EnumSound::SfxClick), 2);

    // The daily reward opens in place of the box; the leaderboard closes it and, not logged
    // in, asks to log in instead of opening.
    auto* daily = widget<DailyRewardComponent>("Canvas/DailyReward");
    press("Canvas/Map/SideMenu/MysteryBoxButton");
    press("Canvas/Map/SideMenu/DailyRewardButton");
    EXPECT_FALSE(box->IsOpen);
    EXPECT_TRUE(daily->IsOpen);
    press("Canvas/Map/SideMenu/LeaderboardButton");
    EXPECT_FALSE(daily->IsOpen);
    EXPECT_FALSE(widget<LeaderboardMenuComponent>("Canvas/Leaderboard")->IsOpen);
    // Clears the request to log in, since an open dialog would keep the tap on OpenButton from
    // reaching the box.
    PopUpManager::ClearPopUp();

    // A box bought from the map is credited and counted on the menu at once.
    press("Canvas/Map/SideMenu/MysteryBoxButton");
    wait(0.3f);
    tap("Canvas/MysteryBox/MysteryBoxGroup/OpenButton");
    EXPECT_EQ(GoldManager::GetGold(), 100);
    EXPECT_EQ(text(GoldText), "100");
    // The box may give health or damage, so the two are added: 10 and 10 at the start and one from
    // the box make 21, whichever it was. The top bar must show the same sum without reopening the
    // menu.
    const int stock = PowerupManager::GetCount(EnumPowerup::PlusHealth) + PowerupManager::GetCount(EnumPowerup::PlusDamage);
    EXPECT_EQ(stock, 21);
    EXPECT_EQ(std::stoi(text("Canvas/TopBar/PlusHealth/Text")) + std::stoi(text("Canvas/TopBar/PlusDamage/Text")), 21);
}

}  // namespace
