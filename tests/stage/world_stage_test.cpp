/*
 * Checks how stage progress is kept in the player's save: the list of best stars, the furthest
 * stage unlocked, and the music and star images that follow from them. Tests put the save into a
 * known state through PlayerDataManager, call WorldStageManager, then read the save back, so both
 * the returned values and the stored text are covered. The campaign is three worlds of five
 * stages, which is where the fifteen records come from. The save, the current world and stage, the
 * log and the feedback sink are shared state, so loops over several cases set or clear what they
 * depend on before each step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/stage/stage_star_component.h"
#include "game/stage/world_stage_manager.h"
#include "stage/stage_test_fixture.h"

namespace {

// Reads the saved JSON directly instead of asking WorldStageManager, whose getter can itself fill
// in the list and would hide what was really stored.
StageStarListModel storedStars() {
    return StageStarListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::StageStar));
}

// Replaces the whole list without any check, which lets tests plant short lists, odd orders and
// star counts out of range.
void storeStars(const std::vector<StageStarModel>& records) {
    PlayerDataManager::SetValue(EnumPlayerDetails::StageStar, StageStarListModel(records).ToJson());
}

// Builds the expected complete list: the records in front, in their given order, then each missing
// stage with 0 stars, world by world. With 2-3 and 1-1 in front, those two come first and thirteen
// follow, starting at 1-2. The total is fifteen only if front holds distinct campaign stages.
std::vector<StageStarModel> campaign(std::vector<StageStarModel> front = {}) {
    std::vector<StageStarModel> all = front;
    for (int world = 1; world <= 3; ++world) {
        for (int stage = 1; stage <= 5; ++stage) {
            bool present = false;
            for (const auto& r : front) present = present || (r.World == world && r.Stage == stage);
            if (!present) all.push_back({world, stage, 0});
        }
    }
    return all;
}

// World and stage are two separate values in the save, so both must be set together to name one
// furthest stage.
void setFurthest(int world, int stage) {
    PlayerDataManager::SetInt(EnumPlayerDetails::World, world);
    PlayerDataManager::SetInt(EnumPlayerDetails::Stage, stage);
}

}  // namespace

using WorldStageTest = StageTest;

TEST_F(WorldStageTest, AnEmptyStarListBecomesFifteenRecordsInOrder) {
    // This has to come before the first GetStageStar, because that call writes the fifteen records
    // even though it only asks for a count.
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::StageStar), "{\"StageStarModels\":[]}");
    EXPECT_EQ(WorldStageManager::GetStageStar(2, 4), 0);
    EXPECT_EQ(storedStars().StageStarModels, campaign());
    // Counting again after a reload shows that the completed list reached the save and not just
    // memory.
    reloadSave();
    EXPECT_EQ(storedStars().StageStarModels.size(), 15u);
}

// Stored records keep both their stars and their place at the front, even out of campaign order.
// The second UpdateStageStar finds nothing missing, so the count stays at fifteen with no
// duplicates.
TEST_F(WorldStageTest, CompletionKeepsStoredRecordsAndAddsOnlyTheMissingOnes) {
    storeStars({{2, 3, 2}, {1, 1, 3}});
    WorldStageManager::UpdateStageStar();
    EXPECT_EQ(storedStars().StageStarModels, campaign({{2, 3, 2}, {1, 1, 3}}));
    WorldStageManager::UpdateStageStar();
    EXPECT_EQ(storedStars().StageStarModels.size(), 15u);
}

TEST_F(WorldStageTest, StarsOnlyGoUp) {
    struct Case {
        int set;
        int expected;
    };
    // The steps build on one another: 1 is stored, 3 replaces it, and then 2 and 0 are lower than
    // the best and leave 3 in place.
    const std::vector<Case> steps = {{1, 1}, {3, 3}, {2, 3}, {0, 3}};
    WorldStageManager::UpdateStageStar();
    for (const Case& step : steps) {
        WorldStageManager::SetStageStar(1, 4, step.set);
        EXPECT_EQ(WorldStageManager::GetStageStar(1, 4), step.expected) << "after " << step.set;
    }
    // The neighbouring stage must be untouched, which shows that the record is matched by stage as
    // well as by world.
    EXPECT_EQ(WorldStageManager::GetStageStar(1, 3), 0);
}

// SetStageStar is called here without UpdateStageStar first, so it has to complete the list
// itself. The stage being set, 3-2, is absent from both stored lists, and the records already
// there must keep their stars.
TEST_F(WorldStageTest, SettingStarsOnAClearedOrCopiedSaveCompletesTheList) {
    struct Case {
        const char* name;
        std::vector<StageStarModel> stored;
    };
    const std::vector<Case> cases = {
        {"empty list", {}},
        {"list from an older save without world 3", {{1, 1, 2}, {1, 2, 1}, {2, 5, 1}}},
    };
    for (const Case& c : cases) {
        storeStars(c.stored);
        WorldStageManager::SetStageStar(3, 2, 2);
        const auto records = storedStars().StageStarModels;
        EXPECT_EQ(records.size(), 15u) << c.name;
        EXPECT_EQ(WorldStageManager::GetStageStar(3, 2), 2) << c.name;
        for (const auto& kept : c.stored) {
            EXPECT_EQ(WorldStageManager::GetStageStar(kept.World, kept.Stage), kept.Stars) << c.name;
        }
    }
}

// The stored 7 reads as 3 and the stored -2 reads as 0: the limit is applied to the value handed
// out, whatever the save holds.
TEST_F(WorldStageTest, StoredCountsOutsideZeroToThreeAreShownInRange) {
    storeStars(campaign({{1, 1, 7}, {1, 2, -2}}));
    EXPECT_EQ(WorldStageManager::GetStageStar(1, 1), 3);
    EXPECT_EQ(WorldStageManager::GetStageStar(1, 2), 0);
}

TEST_F(WorldStageTest, StagesOutsideTheCampaignHaveNoStarsAndRecordNone) {
    WorldStageManager::UpdateStageStar();
    const std::string before = PlayerDataManager::GetValue(EnumPlayerDetails::StageStar);
    // The pairs step just past each edge: world 4 and world 0, stage 6 and stage 0.
    for (auto [world, stage] : std::vector<std::pair<int, int>>{{4, 1}, {1, 6}, {0, 1}, {2, 0}}) {
        // Cleared for each pair, so that a message left by an earlier pair cannot satisfy the
        // checks below.
        log.clear();
        EXPECT_EQ(WorldStageManager::GetStageStar(world, stage), 0);
        EXPECT_TRUE(logged(engine::LogLevel::Warning, "world " + std::to_string(world)));
        WorldStageManager::SetStageStar(world, stage, 3);
        EXPECT_TRUE(logged(engine::LogLevel::Error, "not a campaign stage"));
    }
    // The raw text is compared, so even a reordered list or an added record would fail the test.
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::StageStar), before);
}

// Both calls throw on text that does not parse, and the setter must do so before it writes: the
// bad text is still there afterwards, not replaced by a fresh list.
TEST_F(WorldStageTest, AStarListThatIsNotJsonIsAnError) {
    PlayerDataManager::SetValue(EnumPlayerDetails::StageStar, "not json");
    EXPECT_THROW(WorldStageManager::GetStageStar(1, 1), std::invalid_argument);
    EXPECT_THROW(WorldStageManager::SetStageStar(1, 1, 1), std::invalid_argument);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::StageStar), "not json");
}

TEST_F(WorldStageTest, WinningTheFurthestStageUnlocksTheNext) {
    struct Case {
        int furthestWorld, furthestStage;
        int playedWorld, playedStage;
        int expectedWorld, expectedStage;
    };
    // Each row gives the furthest stage, the stage played and the furthest stage expected.
    // Progress moves only when the first two are equal: 1-5 won at 1-5 rolls over to 2-1, while
    // 2-2 won at furthest 2-3 leaves 2-3.
    const std::vector<Case> cases = {
        {1, 1, 1, 1, 1, 2},
        {1, 4, 1, 4, 1, 5},
        {1, 5, 1, 5, 2, 1},
        {2, 5, 2, 5, 3, 1},
        {3, 4, 3, 4, 3, 5},
        {3, 5, 3, 5, 3, 5},  // the last stage unlocks nothing further
        {2, 1, 1, 2, 2, 1},  // replaying an earlier stage changes nothing
        {2, 3, 2, 2, 2, 3},
    };
    for (const Case& c : cases) {
        setFurthest(c.furthestWorld, c.furthestStage);
        GameManager::SetCurrentWorld(c.playedWorld);
        GameManager::SetCurrentStage(c.playedStage);
        WorldStageManager::UpdateStageUlock();
        reloadSave();
        EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::World), c.expectedWorld)
            << c.playedWorld << "-" << c.playedStage;
        EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Stage), c.expectedStage)
            << c.playedWorld << "-" << c.playedStage;
    }
}

// The test sets no furthest stage first, so it relies on the starting save: a win at 1-1 counts as
// the furthest and moves it to 1-2. The values are read as text because that is how they are
// stored.
TEST_F(WorldStageTest, ANewPlayerStartsAtTheFirstStage) {
    GameManager::SetCurrentWorld(1);
    GameManager::SetCurrentStage(1);
    WorldStageManager::UpdateStageUlock();
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::World), "1");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Stage), "2");
}

TEST_F(WorldStageTest, EachStagePlaysItsMusicLooped) {
    const EnumSound byWorld[] = {EnumSound::BgmWorld1, EnumSound::BgmWorld2, EnumSound::BgmWorld3};
    for (int world = 1; world <= 3; ++world) {
        for (int stage = 1; stage <= 5; ++stage) {
            // Stages 4 and 5 share the boss music in every world; only stages 1 to 3 take the
            // track of their world.
            const EnumSound expected = stage >= 4 ? EnumSound::BgmBoss : byWorld[world - 1];
            GameManager::SetCurrentWorld(world);
            GameManager::SetCurrentStage(stage);
            // Without this the sounds of earlier stages would pile up and the check for exactly
            // one would fail from the second stage on.
            feedback.clear();
            WorldStageManager::PlayWorldMusic();
            ASSERT_EQ(feedback.soundTexts().size(), 1u);
            EXPECT_EQ(feedback.soundTexts()[0], "music " + std::string(EnumSoundName(expected)) + " looped") << world << "-" << stage;
        }
    }
    // An unknown world falls back to the music of world 1, but the stage rule still applies, so
    // 7-4 gets the boss music.
    EXPECT_EQ(WorldStageManager::GetWorldMusic(7, 2), EnumSound::BgmWorld1);
    EXPECT_EQ(WorldStageManager::GetWorldMusic(7, 4), EnumSound::BgmBoss);
}

TEST_F(WorldStageTest, WithNoSoundPlayerTheMusicRequestIsLogged) {
    // With no sink to receive it, the request must end as a warning naming the track, here BgmBoss
    // because stage 5 is played.
    FeedbackSink::Set(nullptr);
    GameManager::SetCurrentWorld(2);
    GameManager::SetCurrentStage(5);
    WorldStageManager::PlayWorldMusic();
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "BgmBoss"));
}

TEST_F(WorldStageTest, TheWorldMapShowsEachStagesBestStars) {
    struct Case {
        int stored;
        std::vector<std::string> shown;
    };
    // Stars light from the left, one for each star stored. The stored 9 is shown as three, the
    // same limit as for a direct read.
    const std::vector<Case> cases = {
        {0, {"off", "off", "off"}},
        {1, {"on", "off", "off"}},
        {2, {"on", "on", "off"}},
        {3, {"on", "on", "on"}},
        {9, {"on", "on", "on"}},
    };
    for (const Case& c : cases) {
        storeStars(campaign({{2, 2, c.stored}}));
        engine::Entity* button = entity("Stage 2-2");
        auto* stars = button->addComponent<StageStarComponent>();
        stars->world = 2;
        stars->stage = 2;
        stars->starOn = "on";
        stars->starOFf = "off";
        // The fields are set before this first frame, so the component has its world, stage and
        // sprites when it fills in the images.
        runtime->runFrames(1);
        std::vector<std::string> shown;
        for (const auto& image : stars->starImages) shown.push_back(image.sprite);
        EXPECT_EQ(shown, c.shown) << c.stored;
        // Removed at once, so that each case starts with a new button and a component that has not
        // yet read the save.
        runtime->destroyImmediate(button);
    }
}
