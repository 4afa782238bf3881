/*
 * Checks where and when the player appears: at the stage start, after a lost life and at the
 * checkpoint reached last. The respawn point holds a list of positions, and a checkpoint touched
 * by the player selects one of them by its respawnIndex. Tests that touch checkpoints first run
 * 0.6 seconds, so that the stage-start hide and show is over. The last two tests build the stage
 * and HUD templates and look at their parts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/contact.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/app/game_resource_component.h"
#include "game/app/game_resource_manager.h"
#include "game/app/database/armory_database_manager.h"
#include "game/combat/health_component.h"
#include "game/combat/lives_component.h"
#include "game/combat/player_killer_component.h"
#include "game/combat/respawn_save_point_component.h"
#include "health_test_fixture.h"

namespace {

class RespawnPointTest : public HealthTest {
protected:
    // A checkpoint from the game's template (its animator included).
    RespawnSavePointComponent* addCheckpoint(int respawnIndex, engine::Vec2 at) {
        engine::Entity* e = runtime->instantiate("Checkpoint");
        e->setName("Checkpoint" + std::to_string(respawnIndex));
        e->setPosition(at);
        auto* checkpoint = e->getComponent<RespawnSavePointComponent>();
        // An index into the respawn point's positions, so it should match the place given in `at`:
        // with {{0, 0}, {5, 0}}, index 1 belongs at x = 5.
        checkpoint->respawnIndex = respawnIndex;
        return checkpoint;
    }

    // Calls the trigger handler directly, without physics. The two entities need not overlap, and
    // one call is exactly one contact.
    static void touch(RespawnSavePointComponent* checkpoint, engine::Entity* other) {
        engine::Contact2D contact;
        contact.other = other;
        contact.isTrigger = true;
        checkpoint->onTriggerEnter(contact);
    }
};

TEST_F(RespawnPointTest, TheStageStartShowsThePlayerAtTheStartWithTheArrivalLight) {
    struct Case {
        const char* name;
        EnumGameState state;
        bool respawns;
    };
    for (const Case& c : {Case{"campaign", EnumGameState::Playing, true}, Case{"arena", EnumGameState::Multiplayer, false}}) {
        SCOPED_TRACE(c.name);
        PlayerManager::ClearPlayerComponents();
        GameManager::SetEnumGameState(c.state);
        // Placed away from both respawn positions, so that standing at (2, 1) afterwards proves a
        // move.
        FakePlayerComponent* player = addPlayer({9, 9});
        RespawnPointComponent* point = addRespawnPoint({{2, 1}, {8, 3}});
        engine::Entity* light = point->entity().find("WarpLight");

        // In this one frame the respawn point starts and registers. In the campaign it also hides
        // the player and the light, which is why both are expected to be the opposite of
        // `respawns`.
        advance(1.0 / 60.0);
        EXPECT_EQ(RespawnPointManager::HasRespawnPointComponent(), true);
        EXPECT_EQ(player->entity().activeSelf(), !c.respawns);
        EXPECT_EQ(light->activeSelf(), !c.respawns);
        advance(0.5);

        EXPECT_TRUE(player->entity().activeSelf());
        if (c.respawns) {
            EXPECT_EQ(player->shows, (std::vector<bool>{false, true}));
            EXPECT_FLOAT_EQ(player->entity().position().x, 2.0f);
            EXPECT_FLOAT_EQ(player->entity().position().y, 1.0f);
            EXPECT_TRUE(light->activeSelf());
            EXPECT_FLOAT_EQ(light->position().x, 2.0f);
            EXPECT_FLOAT_EQ(light->position().y, 1.5f);
        } else {
            // In the arena the player must not be touched at all. Checking the records also
            // catches a hide followed by a show, which the final state would not reveal.
            EXPECT_TRUE(player->shows.empty());
            EXPECT_TRUE(player->placements.empty());
        }
        // Removed with a frame to settle, so the next case has only its own respawn point.
        runtime->destroy(&point->entity());
        advance(1.0 / 60.0);
    }
}

TEST_F(RespawnPointTest, ThePlayerMayRegisterAfterTheRespawnPointStarts) {
    addRespawnPoint({{2, 1}});
    advance(1.0 / 60.0);  // hiding an unregistered player does nothing
    FakePlayerComponent* player = addPlayer({9, 9});
    // The player was not there when the wait began, so it has to be looked up when the wait ends.
    advance(0.5);
    EXPECT_FLOAT_EQ(player->entity().position().x, 2.0f);
    EXPECT_TRUE(player->entity().activeSelf());
}

TEST_F(RespawnPointTest, WithNoPlayerAtAllTheRespawnEndsQuietly) {
    addRespawnPoint({{2, 1}});
    advance(0.6);
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "No player \"LocalPlayerId\" to respawn"));
    // Goes through every captured line: a missing player is worth a warning but must not produce
    // an error.
    for (const auto& [level, line] : log) EXPECT_NE(level, engine::LogLevel::Error) << line;
}

TEST_F(RespawnPointTest, EachCheckpointFiresOnceAndTheLatestReachedIsTheRespawnPosition) {
    struct Case {
        std::vector<int> touches;
        int index;
        int saves;
    };
    // `saves` is the number of checkpoints that fired. In {2, 1, 2} the third touch is ignored, so
    // the index stays at 1 and only two saves are heard.
    const std::vector<Case> cases = {
        {{1}, 1, 1},
        {{1, 2}, 2, 2},
        {{2, 1}, 1, 2},        // a lower index reached later still wins
        {{2, 1, 2}, 1, 2},     // touching a reached checkpoint again does nothing
        {{1, 1, 1}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.touches));
        PlayerManager::ClearPlayerComponents();
        // The sounds are counted per case, so those of the previous case have to go.
        feedback.clear();
        FakePlayerComponent* player = addPlayer();
        RespawnPointComponent* point = addRespawnPoint({{0, 0}, {5, 0}, {12, 1}});
        RespawnSavePointComponent* first = addCheckpoint(1, {5, 0});
        RespawnSavePointComponent* second = addCheckpoint(2, {12, 1});
        advance(0.6);

        for (int index : c.touches) touch(index == 1 ? first : second, &player->entity());

        EXPECT_EQ(point->GetRespawnPointIndex(), c.index);
        EXPECT_EQ(feedback.count("sfx SfxSave at Checkpoint1") + feedback.count("sfx SfxSave at Checkpoint2"), c.saves);
        for (auto* checkpoint : {first, second}) {
            // Read before the frame that lets the animator change state. The comparison works both
            // ways: a checkpoint that was not reached must not be in "On".
            const bool reached = RespawnPointManager::IsSavepointRegistered(checkpoint->respawnIndex);
            advance(1.0 / 60.0);
            EXPECT_EQ(checkpoint->entity().getComponent<engine::Animator>()->isInState("On"), reached);
        }

        // The next life starts at the checkpoint.
        LivesManager::Reset();
        LivesManager::DeductLife(ConstantsManager::LocalPlayerId);
        advance(0.55);
        // Index 1 is the position at x = 5 and index 2 the one at x = 12.
        EXPECT_FLOAT_EQ(player->entity().position().x, c.index == 1 ? 5.0f : 12.0f);

        for (auto* e : {&point->entity(), &first->entity(), &second->entity()}) runtime->destroy(e);
        advance(1.0 / 60.0);
    }
}

TEST_F(RespawnPointTest, CheckpointsIgnoreOthersAndCheckpointsWithoutAPosition) {
    FakePlayerComponent* player = addPlayer();
    RespawnPointComponent* point = addRespawnPoint({{0, 0}, {5, 0}});
    // The list above has only the indexes 0 and 1, so 4 has no position.
    RespawnSavePointComponent* orphan = addCheckpoint(4, {20, 0});
    RespawnSavePointComponent* checkpoint = addCheckpoint(1, {5, 0});
    engine::Entity* enemy = runtime->createEntity("Enemy");
    enemy->setTag(ConstantsManager::EnemyTag);
    advance(0.6);
    feedback.clear();

    touch(checkpoint, enemy);
    // Touched twice, because the report below must appear once and not once per touch.
    touch(orphan, &player->entity());
    touch(orphan, &player->entity());

    EXPECT_EQ(point->GetRespawnPointIndex(), 0);
    EXPECT_TRUE(point->GetUsedRespawnIndexes().empty());
    EXPECT_TRUE(feedback.events.empty());
    int reports = 0;
    // The comparison adds 1 for an error line that names checkpoint 4 and 0 for any other line.
    for (const auto& [level, line] : log) reports += level == engine::LogLevel::Error && line.find("checkpoint 4") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(RespawnPointTest, AGoneRespawnPointIsTreatedAsAbsent) {
    FakePlayerComponent* player = addPlayer();
    RespawnPointComponent* point = addRespawnPoint({{0, 0}});
    advance(0.6);
    runtime->destroy(&point->entity());
    advance(1.0 / 60.0);

    LivesManager::DeductLife(ConstantsManager::LocalPlayerId);
    // Selecting an index with no respawn point left must be harmless, and the index must not count
    // as registered afterwards.
    RespawnPointManager::SetRespawnPointIndex(1);
    EXPECT_FALSE(RespawnPointManager::IsSavepointRegistered(1));
    EXPECT_EQ(LivesManager::GetLife(), 2);
    // The life is gone, but the player stays visible, since there is no respawn point to bring it
    // back.
    EXPECT_TRUE(player->entity().activeSelf());
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "No respawn point in the stage"));
}

TEST_F(RespawnPointTest, StageTemplatesCarryTheirParts) {
    // The flags state what must be missing as well as what must be there, so a template with an
    // extra part fails too.
    struct Case {
        const char* templateName;
        const char* tag;
        bool killer;
        bool checkpoint;
        bool respawnPoint;
    };
    const std::vector<Case> cases = {
        {"KillZone", ConstantsManager::KillerTag, true, false, false},
        {"Spikes", ConstantsManager::KillerTag, true, false, false},
        {"Checkpoint", "Untagged", false, true, false},
        {"RespawnPoint", "Untagged", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateName);
        // Built straight from the library instead of through the runtime, so no frame runs and
        // only the assembled parts are examined.
        auto built = engine::TemplateLibrary::build(c.templateName);
        EXPECT_EQ(built->tag(), c.tag);
        EXPECT_EQ(built->getComponent<PlayerKillerComponent>() != nullptr, c.killer);
        EXPECT_EQ(built->getComponent<RespawnSavePointComponent>() != nullptr, c.checkpoint);
        EXPECT_EQ(built->getComponent<RespawnPointComponent>() != nullptr, c.respawnPoint);
    }
}

TEST_F(RespawnPointTest, HudTemplatesShowHealthLivesAndTheEquippedHelmet) {
    // Only the gas mask gives a life, so the 4 expected below is 3 + 1 and shows that the equipped
    // head was counted.
    setTables({0, 0, 0, 0, 1});
    engine::Entity* resources = runtime->createEntity("Game Resources");
    // Added before the HUD is built, because the head picture is compared with a sprite from
    // GameResourceManager.
    resources->addComponent<GameResourceComponent>();
    auto heads = ArmoryDatabaseManager::GetArmoryHeadList();
    for (auto& head : heads.ArmoryHeadModels) head.IsEquipped = head.EnumHead == EnumHead::GasMaskHead;
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryHead, heads.ToJson());

    engine::Entity* canvas = runtime->createEntity("Hud");
    canvas->addComponent<engine::UICanvas>();
    engine::Entity* healthBar = runtime->instantiate("Hud/HealthBar", canvas);
    engine::Entity* lives = runtime->instantiate("Hud/Lives", canvas);
    advance(1.0 / 60.0);

    EXPECT_EQ(healthBar->find("HealthText")->getComponent<engine::UIText>()->text, "3/3");
    EXPECT_EQ(lives->find("LivesText")->getComponent<engine::UIText>()->text, "4");
    auto* head = healthBar->find("HeadImage")->getComponent<engine::UIImage>();
    const SpriteRef expected = GameResourceManager::GetHeadSprite(EnumHead::GasMaskHead);
    // Stops here if no sprite was found, since comparing the picture with an empty name would
    // prove nothing.
    ASSERT_FALSE(expected.empty());
    // The sprite reference is one string of atlas and sprite joined by a colon, while the image
    // keeps the two apart.
    EXPECT_EQ(head->atlas + ":" + head->sprite, expected.name);
}

}  // namespace
