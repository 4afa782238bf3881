/*
 * Checks how a stage's kills, rescues and coins become stars and gold, and how the counts reach
 * the saved totals. LevelRewardManager holds the reward conditions and the running counters as
 * shared state, so a test sets the conditions, resets the counters, plays and then reads the
 * result. The tutorial flag is read from the player data and overrides the conditions. Other tests
 * cover the rescue display, the saved totals and the database rows that supply the conditions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/stage/level_reward_manager.h"
#include "stage/stage_test_fixture.h"

namespace {

class PrisonerProbe : public engine::Component, public IPrisonerComponent {
public:
    void SetPrisoner(int prisonerCount) override { seen.push_back(prisonerCount); }
    std::vector<int> seen;
};

void setTutorial(bool pending) { PlayerDataManager::SetValue(EnumPlayerDetails::IsTutorial, pending ? "true" : "false"); }

// Calls the manager once per event because its Add calls take no amount. Each rescue also reaches
// the prisoner display if one is set.
void play(int enemies, int prisoners, int coins) {
    for (int i = 0; i < enemies; ++i) LevelRewardManager::AddEnemy();
    for (int i = 0; i < prisoners; ++i) LevelRewardManager::AddPrisoner();
    for (int i = 0; i < coins; ++i) LevelRewardManager::AddGold();
}

}  // namespace

using LevelRewardTest = StageTest;

TEST_F(LevelRewardTest, StarsAndGoldOfAWonStage) {
    struct Case {
        const char* name;
        bool tutorial;
        int enemyTarget, prisonerTarget;
        int enemies, prisoners, coins;
        bool enemyStar, prisonerStar;
        int stars, gold;
    };
    // Gold per star 50 outside the tutorial, 10 in it.
    const std::vector<Case> cases = {
        {"finished only", false, 10, 3, 9, 2, 0, false, false, 1, 50},
        {"all targets met exactly", false, 10, 3, 10, 3, 7, true, true, 3, 157},
        {"targets beaten", false, 10, 3, 25, 4, 0, true, true, 3, 150},
        {"enemy target of 0 with no kills", false, 0, 3, 0, 0, 2, true, false, 2, 102},
        {"both targets 0", false, 0, 0, 0, 0, 0, true, true, 3, 150},
        {"tutorial gives every star", true, 10, 3, 0, 0, 4, true, true, 3, 34},
    };
    for (const Case& c : cases) {
        setTutorial(c.tutorial);
        // The 50 is passed for the tutorial case too; the manager must still answer 10 there.
        LevelRewardManager::SetRewardCondition(50, c.enemyTarget, c.prisonerTarget);
        // Clears what the previous case counted. The conditions set just above survive the reset.
        LevelRewardManager::ResetRewards();
        play(c.enemies, c.prisoners, c.coins);
        EXPECT_EQ(LevelRewardManager::IsEnemyStar(), c.enemyStar) << c.name;
        EXPECT_EQ(LevelRewardManager::IsPrisonerStar(), c.prisonerStar) << c.name;
        EXPECT_EQ(LevelRewardManager::GetStageStars(), c.stars) << c.name;
        EXPECT_EQ(LevelRewardManager::GetStageGold(), c.gold) << c.name;
        EXPECT_EQ(LevelRewardManager::GetGoldPerStar(), c.tutorial ? 10 : 50) << c.name;
    }
}

TEST_F(LevelRewardTest, AResetClearsTheCountersAndKeepsTheConditions) {
    setTutorial(false);
    LevelRewardManager::SetRewardCondition(80, 4, 2);
    play(5, 2, 9);
    LevelRewardManager::ResetRewards();

    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 0);
    EXPECT_EQ(LevelRewardManager::GetPrisonerCount(), 0);
    EXPECT_EQ(LevelRewardManager::GetGoldCount(), 0);
    EXPECT_EQ(LevelRewardManager::GetPrisonerMaxCount(), 2);
    EXPECT_EQ(LevelRewardManager::GetEnemyMaxCount(), 4);
    EXPECT_EQ(LevelRewardManager::GetGoldPerStar(), 80);
    // With 0 kills against the kept target of 4, the star earned by the 5 kills is gone again.
    EXPECT_FALSE(LevelRewardManager::IsEnemyStar());
}

TEST_F(LevelRewardTest, EachRescueIsShownOnTheCounterWhileItLives) {
    auto counter = std::make_unique<PrisonerProbe>();
    LevelRewardManager::SetPrisonerComponent(counter.get());
    LevelRewardManager::AddPrisoner();
    LevelRewardManager::AddPrisoner();
    EXPECT_EQ(counter->seen, (std::vector<int>{1, 2}));

    // The display dies without being unset. The next rescue must still be counted, with nobody to
    // tell.
    counter.reset();
    LevelRewardManager::AddPrisoner();
    EXPECT_EQ(LevelRewardManager::GetPrisonerCount(), 3);

    PrisonerProbe later;
    LevelRewardManager::SetPrisonerComponent(&later);
    LevelRewardManager::AddPrisoner();
    // The new display hears the running count of 4, not 1, and setting it did not send it the
    // earlier count of 3.
    EXPECT_EQ(later.seen, std::vector<int>{4});
}

TEST_F(LevelRewardTest, KillsAndRescuesAreAddedToBothTotalsAndSaved) {
    PlayerDataManager::SetInt(EnumPlayerDetails::TotalEnemyKills, 100);
    PlayerDataManager::SetInt(EnumPlayerDetails::CurrentEnemyKills, 4);
    play(6, 3, 0);

    // The counters reach the player data only through these two calls. Each adds its count to both
    // keys: 100 + 6 = 106 and 4 + 6 = 10 for kills, while the rescues start from nothing and give
    // 3 in both.
    LevelRewardManager::SaveEnemyCount();
    LevelRewardManager::SavePrisonerCount();
    reloadSave();

    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::TotalEnemyKills), "106");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::CurrentEnemyKills), "10");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::TotalRescues), "3");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::CurrentRescues), "3");
}

TEST_F(LevelRewardTest, ATotalThatIsNotANumberIsAnError) {
    PlayerDataManager::SetValue(EnumPlayerDetails::TotalRescues, "lots");
    play(0, 1, 0);
    EXPECT_THROW(LevelRewardManager::SavePrisonerCount(), std::invalid_argument);
    // The failed save leaves the unreadable text in place instead of replacing it with a fresh
    // count.
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::TotalRescues), "lots");
}

TEST_F(LevelRewardTest, ConditionsComeFromTheStagesRow) {
    setTutorial(false);
    LevelRewardManager::SetRewardConditionForStage(2, 3);
    EXPECT_EQ(LevelRewardManager::GetGoldPerStar(), 80);
    // Nothing is played in this test, so both stars show that this row's targets are already met
    // with zero kills and rescues.
    EXPECT_TRUE(LevelRewardManager::IsEnemyStar());
    EXPECT_TRUE(LevelRewardManager::IsPrisonerStar());

    EXPECT_EQ(LevelRewardManager::GetLevelRewardModel(1, 1).Id, 1);
    EXPECT_THROW(LevelRewardManager::GetLevelRewardModel(1, 2), std::out_of_range);
    EXPECT_THROW(LevelRewardManager::SetRewardConditionForStage(3, 5), std::out_of_range);
    // The lookup of the absent row throws before anything is stored, so the conditions of the
    // earlier stage still apply.
    EXPECT_EQ(LevelRewardManager::GetGoldPerStar(), 80);
}

TEST_F(LevelRewardTest, TheShippedDatabaseHasARowForEveryStage) {
    useRealDatabase();
    for (int world = 1; world <= 3; ++world) {
        for (int stage = 1; stage <= 5; ++stage) {
            const LevelRewardModel row = LevelRewardManager::GetLevelRewardModel(world, stage);
            // A row is keyed by world and stage as two digits: world 2, stage 3 is 23. The scheme
            // stays unique here because the stage never exceeds 5.
            EXPECT_EQ(row.WorldLevel, world * 10 + stage);
            EXPECT_GT(row.GoldPerStar, 0) << row.WorldLevel;
            EXPECT_GE(row.EnemyCount, 0) << row.WorldLevel;
            EXPECT_GE(row.PrisonerCount, 0) << row.WorldLevel;
        }
    }
}
