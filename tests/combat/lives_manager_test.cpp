/*
 * Checks how the life count is put together, what losing a life does and how the last one ends the
 * stage. Adding the lives display works out the count from the save, the equipped gear and the
 * power-ups, so those are prepared first. The tests then call LivesManager directly, mostly
 * without wearing health down, and step frames to watch the player disappear and return. The end
 * screen is a fake that counts failures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_text.h"
#include "game/app/database/armory_database_manager.h"
#include "game/combat/lives_component.h"
#include "health_test_fixture.h"

namespace {

// Counts the failures the end screen is shown.
class FakeEndScreen : public engine::Component, public IGameOverComponent {
public:
    void MissionFail() override { ++failures; }
    void MissionSuccess() override {}
    int failures = 0;
};

class LivesManagerTest : public HealthTest {
protected:
    // Needs a frame where the health bar does not. That frame also moves whatever else is already
    // in the runtime.
    LivesComponent* addLivesDisplay() {
        engine::Entity* display = runtime->createEntity("Lives");
        livesText = runtime->createEntity("LivesText", display)->addComponent<engine::UIText>();
        auto* lives = display->addComponent<LivesComponent>();
        advance(1.0 / 60.0);  // it registers when the stage starts
        return lives;
    }

    static void equipGasMaskHead() {
        auto heads = ArmoryDatabaseManager::GetArmoryHeadList();
        // Assigns the flag on every head instead of setting a single one, so the default head is
        // taken off in the same pass and its bonus no longer counts.
        for (auto& head : heads.ArmoryHeadModels) head.IsEquipped = head.EnumHead == EnumHead::GasMaskHead;
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryHead, heads.ToJson());
    }

    engine::UIText* livesText = nullptr;
};

TEST_F(LivesManagerTest, LivesComeFromTheSaveTheEquippedGearAndThePowerup) {
    struct Case {
        const char* name;
        const char* storedLives;
        GearLife gear;
        bool gasMaskHead;
        int lifePowerups;
        int lives;
    };
    // The expected count is the stored lives plus the bonuses of equipped gear plus 1 per
    // PlusLife. "every slot adds" is 2 + 1 + 2 + 3 + 4 = 12. With the gas mask on, the default
    // head's 1 drops out and 3 + 5 = 8 remains.
    const std::vector<Case> cases = {
        {"new player", "3", {}, false, 0, 3},
        {"head piece worth 1", "3", {1, 0, 0, 0, 0}, false, 0, 4},
        {"every slot adds", "2", {1, 2, 3, 4, 0}, false, 0, 12},
        {"only the equipped head counts", "3", {1, 0, 0, 0, 5}, true, 0, 8},
        {"lives power-up", "3", {}, false, 2, 5},
        {"all three sources", "5", {0, 1, 0, 0, 0}, false, 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setTables(c.gear);
        PlayerDataManager::SetValue(EnumPlayerDetails::LivesCount, c.storedLives);
        ArmoryDatabaseManager::GetArmoryHeadList();  // a complete list to equip from
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryHead, ArmoryDatabaseManager::GetArmoryHeadList().ToJson());
        if (c.gasMaskHead) equipGasMaskHead();
        // The case before the last fills two slots. Left in place, its second PlusLife would raise
        // the last case from 7 to 8.
        PowerupManager::ClearEquippedPowerUps();
        for (int i = 0; i < c.lifePowerups; ++i) PowerupManager::EquipPowerup(EnumPowerup::PlusLife, i);

        addLivesDisplay();

        EXPECT_EQ(LivesManager::GetLife(), c.lives);
        EXPECT_EQ(livesText->text, std::to_string(c.lives));
        // The log is not cleared between cases, but the expected counts all differ, so a line from
        // an earlier case cannot satisfy this check.
        EXPECT_TRUE(logged(engine::LogLevel::Info, "Lives: " + std::to_string(c.lives)));
    }
}

TEST_F(LivesManagerTest, LosingALifeWithLivesLeftRespawnsAtTheCurrentCheckpoint) {
    PlayerDataManager::SetValue(EnumPlayerDetails::LivesCount, "2");
    addLivesDisplay();
    FakePlayerComponent* player = addPlayer({3, 0});
    RespawnPointComponent* point = addRespawnPoint({{0, 0}, {10, 2}});
    engine::Entity* light = point->entity().find("WarpLight");
    // Lets the stage-start hide and show finish, so that what is recorded later belongs to the
    // lost life.
    advance(0.6);
    RespawnPointManager::SetRespawnPointIndex(1);
    // Brings health down to 2 first, so that the 3 expected after the lost life proves a refill.
    HealthManager::DeductHealth(ConstantsManager::LocalPlayerId);
    ASSERT_EQ(HealthManager::GetHealth(), 2);
    player->shows.clear();
    player->placements.clear();
    // Compared as a difference, because the player may already have been stopped before this
    // point.
    const int stopsBefore = player->stops;

    LivesManager::DeductLife(ConstantsManager::LocalPlayerId);

    EXPECT_EQ(LivesManager::GetLife(), 1);
    EXPECT_EQ(livesText->text, "1");
    EXPECT_EQ(HealthManager::GetHealth(), 3);
    EXPECT_EQ(player->stops, stopsBefore + 1);
    EXPECT_FALSE(player->entity().activeSelf());
    EXPECT_FALSE(light->activeSelf());
    EXPECT_EQ(feedback.count("sfx SfxBloodSplat"), 1);

    // Together with the next step this brackets the delay: still hidden after 27 frames, visible
    // again after 33.
    advance(0.45);
    EXPECT_FALSE(player->entity().activeSelf());
    advance(0.1);
    EXPECT_TRUE(player->entity().activeSelf());
    // An assertion that stops the test, since the next lines read element 0.
    ASSERT_EQ(player->placements.size(), 1u);
    EXPECT_FLOAT_EQ(player->placements[0].x, 10.0f);
    EXPECT_FLOAT_EQ(player->placements[0].y, 2.0f);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_FLOAT_EQ(light->position().x, 10.0f);
    // The light hangs 0.5 above the respawn position, so y = 2 gives 2.5.
    EXPECT_FLOAT_EQ(light->position().y, 2.5f);
    EXPECT_EQ(player->shows, (std::vector<bool>{false, true}));
}

TEST_F(LivesManagerTest, LosingTheLastLifeFailsTheMissionOnceAndARevivalStartsAgain) {
    // The revival at the end is expected to bring back BgmWorld1, with world 1 chosen here.
    GameManager::SetCurrentWorld(1);
    GameManager::SetCurrentStage(2);
    PlayerDataManager::SetValue(EnumPlayerDetails::LivesCount, "1");
    auto* endScreen = runtime->createEntity("End Screen")->addComponent<FakeEndScreen>();
    GameOverManager::SetGameOverComponent(endScreen);
    const int& failures = endScreen->failures;
    addLivesDisplay();
    FakePlayerComponent* player = addPlayer();
    addRespawnPoint({{0, 0}, {6, 1}});
    advance(0.6);
    // Chosen before the life is lost, so that x = 6 after the revival shows the index survived the
    // failure.
    RespawnPointManager::SetRespawnPointIndex(1);
    feedback.clear();

    LivesManager::DeductLife(ConstantsManager::LocalPlayerId);
    EXPECT_EQ(LivesManager::GetLife(), 0);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(player->entity().activeSelf());
    // About twice the normal respawn delay, so a respawn that was still pending would have shown
    // by now.
    advance(1.0);
    EXPECT_FALSE(player->entity().activeSelf());  // no respawn after the last life

    // A late hit after the failure cannot take the count below 0 or fail again.
    LivesManager::DeductLife(ConstantsManager::LocalPlayerId);
    HealthManager::DeductHealth(ConstantsManager::LocalPlayerId);
    EXPECT_EQ(LivesManager::GetLife(), 0);
    EXPECT_EQ(failures, 1);
    // The whole list is compared, so the late hit must add neither a sound nor a second start of
    // the music.
    EXPECT_EQ(feedback.texts(), (std::vector<std::string>{"sfx SfxBloodSplat", "music BgmLose once"}));

    // Moves the health count first, so that the 3 expected below has to come from Revive.
    HealthManager::AddHealth();
    // The test puts the state back to Playing itself before it asks for the revival.
    GameManager::SetEnumGameState(EnumGameState::Playing);
    LivesManager::Revive(ConstantsManager::LocalPlayerId);
    EXPECT_EQ(LivesManager::GetLife(), 1);
    EXPECT_EQ(livesText->text, "1");
    EXPECT_EQ(HealthManager::GetHealth(), 3);
    EXPECT_EQ(feedback.texts().back(), "music BgmWorld1 looped");
    advance(0.55);
    EXPECT_TRUE(player->entity().activeSelf());
    EXPECT_FLOAT_EQ(player->entity().position().x, 6.0f);  // the last checkpoint is kept
}

TEST_F(LivesManagerTest, WithoutAnEndScreenTheLastLifeEndsTheStage) {
    // With no lives display in this test, the count is set up directly. It starts at 3 for a new
    // save, which is why three deductions follow.
    LivesManager::Reset();
    addPlayer();
    addRespawnPoint({{0, 0}});
    for (int i = 0; i < 3; ++i) LivesManager::DeductLife(ConstantsManager::LocalPlayerId);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::GameOver);
    EXPECT_TRUE(logged(engine::LogLevel::Info, "Mission failed"));
}

TEST_F(LivesManagerTest, APausedGameHoldsTheRespawn) {
    FakePlayerComponent* player = addPlayer();
    addRespawnPoint({{0, 0}, {4, 0}});
    advance(0.6);
    LivesManager::DeductLife(ConstantsManager::LocalPlayerId);

    // Frames still run at scale 0, 180 of them here, but the respawn wait must not use them up.
    engine::Time::setTimeScale(0.0f);
    advance(3.0);
    EXPECT_FALSE(player->entity().activeSelf());

    engine::Time::setTimeScale(1.0f);
    // The clock was stopped right after the life was lost, so the full delay is still to come.
    advance(0.55);
    EXPECT_TRUE(player->entity().activeSelf());
}

TEST_F(LivesManagerTest, AddLifeShowsTheNewCount) {
    addLivesDisplay();
    LivesManager::AddLife();
    EXPECT_EQ(LivesManager::GetLife(), 4);
    EXPECT_EQ(livesText->text, "4");
}

}  // namespace
