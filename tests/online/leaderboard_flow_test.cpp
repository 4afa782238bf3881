/*
 * Exercises the leaderboard panel: its rows, the player's pinned row and the daily reward for a
 * high rank. Some tests hand a ready-made list straight to the board; others seed rivals into the
 * backend's storage, log in as ann, open the menu and wait for the leaderboard flow. Positions in
 * a list count from zero while ranks are shown from one, and rewards come from a table put in
 * place before the scene starts. Collecting a reward is asynchronous and follows the backend's
 * date, so those tests wait on the manager's state before reading the gold.
 */
#include <chrono>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/menus/leaderboard_component.h"
#include "game/menus/leaderboard_manager.h"
#include "game/menus/leaderboard_menu_component.h"
#include "game/menus/menu_manager.h"
#include "game/persistence/player_data_time.h"
#include "game/stage/gold_manager.h"
#include "online/online_flow_fixture.h"

namespace {
using namespace std::chrono_literals;

// The menu's tab switch, as the main menu would take it.
class TabRecorder : public engine::Component, public IMenuComponent {
public:
    // Keeps each index in order, so a test can tell both which tab was asked for and that it was
    // asked for once.
    void UpdateMenuTab(int index) override { shown.push_back(index); }
    std::vector<int> shown;
};

// The leaderboard panel in the menu against a backend seeded with rivals on the kills board.
class LeaderboardFlowTest : public OnlineFlowTest {
protected:
    // The reward table is installed before the menu scene starts, so the board cannot meet a
    // different one. The two components sit on different entities: the menu on the panel's root
    // and the board on the group inside it.
    void SetUp() override {
        OnlineFlowTest::SetUp();
        DatabaseTables tables;
        const int rewards[] = {5000, 3500, 2500, 2000, 1600, 1300, 1100, 900, 800, 700};
        // Each entry covers a single rank, with the same number given twice. Rank 3 takes
        // rewards[2], which is 2500, and no entry exists beyond rank 10.
        for (int rank = 1; rank <= 10; ++rank) tables.leaderboardRewardModels.push_back({rank, rank, rewards[rank - 1]});
        DatabaseQueryManager::SetForTests(std::move(tables));
        writeScene(ConstantsManager::MenuScene, R"({ "entities": [
            { "template": "UI/LoadingOverlay", "name": "Loading Overlay" },
            { "template": "UI/PopUps", "name": "Pop Ups" },
            { "name": "Canvas", "components": [ { "type": "UICanvas" } ], "children": [
              { "template": "UI/Leaderboard", "name": "Leaderboard" } ] } ] })");
        startIn(ConstantsManager::MenuScene);
        menu = runtime->find("Canvas/Leaderboard")->getComponent<LeaderboardMenuComponent>();
        board = runtime->find("Canvas/Leaderboard/LeaderboardGroup")->getComponent<LeaderboardComponent>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(board, nullptr);
    }
    // `count` rivals with kills 1000, 990, 980, ...
    void seedRivals(int count) {
        // The kills fall by ten per rival: rival0 has 1000 and rival11, the last of twelve, has
        // 890. The gaps leave room to place the player between two rivals.
        for (int i = 0; i < count; ++i) {
            const std::string id = "rival" + std::to_string(i);
            host->Storage().FindOrCreateAccount("device", id, id, true, 0);
            host->Storage().SetDisplayName(id, "Rival " + std::to_string(i));
            host->Storage().UpdateStatistics(id, {{"EnemyKills", 1000 - 10 * i}});
        }
    }
    // The kills are written to the save before the login and the opening, so the total is there
    // whenever either of them uses it. The last frames let the rows and texts settle after the
    // flow has ended.
    void openLoggedIn(int kills) {
        PlayerDataManager::SetInt(EnumPlayerDetails::TotalEnemyKills, kills);
        logInAs("ann");
        ASSERT_TRUE(LoginManager::IsLoggedIn());
        menu->Open();
        ASSERT_TRUE(settle(LeaderboardManager::LeaderboardFlow));
        runtime->runFrames(2);
    }
    engine::Entity* find(const std::string& path) { return runtime->find("Canvas/Leaderboard/LeaderboardGroup/" + path); }
    std::string textAt(const std::string& path) { return find(path)->getComponent<engine::UIText>()->text; }
    bool rewardOffered() { return find("RewardButton")->getComponent<engine::UIButton>()->interactable; }
    int shownRows() {
        int shown = 0;
        // Looks at each row's own active flag, so the count does not depend on whether the panel
        // around the rows is open.
        for (const auto& row : find("Scroll/Content")->children()) shown += row->activeSelf() ? 1 : 0;
        return shown;
    }
    // Whether the button is usable can depend on an answer from the backend, so this waits for the
    // wanted state instead of reading it once.
    bool waitForReward(bool offered) { return runUntil([&] { return rewardOffered() == offered; }); }
    void collect() {
        const int before = GoldManager::GetGold();
        board->OnClickLeaderboardRewardButton();
        ASSERT_FALSE(rewardOffered());
        ASSERT_TRUE(runUntil([&] { return !LeaderboardManager::IsCollecting(EnumPlayerDetails::DailyLeaderboardKillsRewardTime); }));
        collected = GoldManager::GetGold() - before;
    }

    LeaderboardMenuComponent* menu = nullptr;
    LeaderboardComponent* board = nullptr;
    int collected = 0;
};

TEST_F(LeaderboardFlowTest, APlayerOffThePageIsPinnedWithoutARankOrReward) {
    // The list has no entry for the player, so the name in the pinned row can only come from the
    // save.
    PlayerDataManager::SetValue(EnumPlayerDetails::PlayerName, "Ann");
    std::vector<LeaderboardModel> list;
    // An entry is an id, a name, a position from zero and a value. Twelve of them are more than
    // the board shows, which also tests the limit on rows.
    for (int i = 0; i < 12; ++i) list.push_back({"rival" + std::to_string(i), "Rival", i, 100 - i});
    board->ShowLeaderboard(list);
    EXPECT_FALSE(board->HasReward());
    EXPECT_FALSE(rewardOffered());
    EXPECT_EQ(textAt("PlayerRow/Rank"), "");
    EXPECT_EQ(textAt("PlayerRow/Name"), "Ann");
    EXPECT_EQ(shownRows(), LeaderboardComponent::ShownRows);
}

TEST_F(LeaderboardFlowTest, TheKillsBoardShowsTenRowsAndThePlayersRank) {
    seedRivals(12);
    openLoggedIn(985);  // between the second (990) and third (980) rival
    EXPECT_EQ(shownRows(), LeaderboardComponent::ShownRows);
    EXPECT_EQ(textAt("PlayerRow/Rank"), "3. ");
    EXPECT_EQ(textAt("PlayerRow/Value"), "985");
    EXPECT_EQ(textAt("Scroll/Content/Row0/Rank"), "1. ");
    EXPECT_TRUE(board->HasReward());
    // Rank 3 pays the third amount of the table.
    EXPECT_EQ(board->Reward(), 2500);
    EXPECT_EQ(textAt("RewardButton/Amount"), "2500");
    // A fresh save offers the reward without asking the time.
    EXPECT_TRUE(rewardOffered());
}

// Covers both edges of the reward table. Position 0 is rank 1 and pays 5000, position 9 is rank 10
// and pays the last amount of 700, and position 10 is rank 11 and has no reward.
TEST_F(LeaderboardFlowTest, PositionsZeroNineAndTenDecideTheReward) {
    const struct {
        int rivals;  // entries above the player: the player's position
        const char* rank;
        bool hasReward;
        int reward;
    } cases[] = {{0, "1. ", true, 5000}, {9, "10. ", true, 700}, {10, "11. ", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        std::vector<LeaderboardModel> list;
        for (int i = 0; i < c.rivals; ++i) list.push_back({"rival" + std::to_string(i), "Rival", i, 100 - i});
        // The board recognises the player by the id that the login manager reports, not by the
        // name. The position equals the number of rivals listed before.
        list.push_back({LoginManager::GetBackendPlayerId(), "Ann", c.rivals, 5});
        board->ShowLeaderboard(list);
        EXPECT_EQ(textAt("PlayerRow/Rank"), c.rank);
        EXPECT_EQ(board->HasReward(), c.hasReward);
        // The amount is compared only when there is a reward; the 0 in the last case is never
        // checked.
        if (c.hasReward) {
            EXPECT_EQ(board->Reward(), c.reward);
        }
        // With no rivals the player's is the only row; with ten, the eleven entries are cut to the
        // board's limit.
        EXPECT_EQ(shownRows(), std::min(c.rivals + 1, LeaderboardComponent::ShownRows));
    }
}

TEST_F(LeaderboardFlowTest, ARewardIsCollectedOnceADayOnTheBackendsClock) {
    clock->Set(services::FromUnixSeconds(1'750'031'940));  // 2025-06-15T23:59:00Z
    seedRivals(12);
    // 2000 kills beat the best rival's 1000, so the player is first and the reward is 5000.
    openLoggedIn(2000);
    ASSERT_TRUE(rewardOffered());
    const int gold = GoldManager::GetGold();
    board->OnClickLeaderboardRewardButton();
    board->OnClickLeaderboardRewardButton();  // a second press before the answer pays nothing more
    // The manager marks this reward as being collected until the answer has been handled, so the
    // gold is read only after that mark is gone.
    ASSERT_TRUE(runUntil([] { return !LeaderboardManager::IsCollecting(EnumPlayerDetails::DailyLeaderboardKillsRewardTime); }));
    EXPECT_EQ(GoldManager::GetGold() - gold, 5000);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::DailyLeaderboardKillsRewardTime), "2025-06-15T23:59:00Z");
    EXPECT_FALSE(rewardOffered());

    board->StartLeaderboard();  // the same day: stays collected
    ASSERT_TRUE(settle(LeaderboardManager::LeaderboardFlow));
    // The button has to stay unusable, so a few extra frames are run to let a late answer enable
    // it wrongly before the check.
    runtime->runFrames(5);
    EXPECT_FALSE(rewardOffered());

    clock->Advance(60s);  // 00:00 of the next UTC date
    board->StartLeaderboard();
    ASSERT_TRUE(settle(LeaderboardManager::LeaderboardFlow));
    // With a time already stored, the offer has to wait for the backend's date, unlike the fresh
    // save above, which is offered the reward at once.
    EXPECT_TRUE(waitForReward(true));
}

TEST_F(LeaderboardFlowTest, NotLoggedInAsksToLogInAndStaysClosed) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Each pass registers a new recorder, so the count of one below covers only this pass's
        // answer.
        auto* tabs = runtime->createEntity("Tabs")->addComponent<TabRecorder>();
        MenuManager::SetMenuComponent(engine::Ref<IMenuComponent>(tabs));
        menu->Open();
        EXPECT_EQ(dialogText(), LeaderboardMenuComponent::LoginQuestion);
        auto* dialog = shownDialog<PopUpYesNoComponent>();
        ASSERT_NE(dialog, nullptr);
        yes ? dialog->OnClickYesButton() : dialog->OnClickNoButton();
        ASSERT_EQ(tabs->shown.size(), 1u);
        // Yes leads to the settings tab and No to the world tab; in both cases the leaderboard
        // itself stays closed.
        EXPECT_EQ(tabs->shown[0], yes ? MenuManager::SettingsIndex : MenuManager::WorldIndex);
        EXPECT_FALSE(menu->IsOpen);
    }
}

}  // namespace
