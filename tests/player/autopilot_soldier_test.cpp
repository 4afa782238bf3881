// The autopilot at the controls of the packaged soldier on small courses built for it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/app/constants_manager.h"
#include "game/app/enum_game_state.h"
#include "game/combat/health_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigid_body.h"
#include "game/player/autopilot_component.h"
#include "game/player/autopilot_view.h"
#include "player_soldier_fixture.h"

namespace {

// Runs the packaged soldier through short courses with an AutopilotComponent at the controls and
// judges him by position, health and the moves he holds. SetUp puts the game in play and records
// the value of every network message in sent. A test builds its course first, then places the
// soldier, calls pilot and lets frames pass. The test of the senses does without soldier and pilot
// and asks AutopilotSenses directly about boxes it has placed.
class AutopilotSoldierTest : public SoldierTest {
protected:
    void SetUp() override {
        SoldierTest::SetUp();
        // The pilot lets go in any test that leaves play, as the game over below shows, so this
        // must be set before frames run.
        GameManager::SetEnumGameState(EnumGameState::Playing);
        NetworkManager::SetObserver([this](const NetworkItemModel& message) { sent.push_back(message.Value); });
    }
    void TearDown() override {
        // The observer holds this fixture's address and would write into a dead sent if it
        // outlived the test.
        NetworkManager::SetObserver(nullptr);
        SoldierTest::TearDown();
    }
    // The pilot sits on an entity of its own and is told nothing about the soldier.
    void pilot() { runtime->createEntity("Autopilot")->addComponent<AutopilotComponent>(); }
    engine::Vec2 at() const { return soldierEntity->position(); }

    std::vector<std::string> sent;
};

// What the senses read around a soldier at x = 0 on a boss stage and on a stage with a goal: a
// boss 12 units ahead, standing taller than a jump, a pit 1 unit behind, a runner on the
// "Killer" layer closing in from 8 units behind, and a grunt 10 units behind.
TEST_F(AutopilotSoldierTest, TheSensesReadABossAPitBehindAndAPursuer) {
    // Removed at once, so that the two pieces below alone decide where there is floor: the gap
    // runs from -2 to -1, its edge 1 unit behind the soldier.
    runtime->destroyImmediate(runtime->find("Ground"));
    ground(-1.0f, 40.0f);
    ground(-30.0f, -2.0f);
    auto box = [&](const char* name, const char* layer, engine::Vec2 at, engine::Vec2 size, bool trigger) {
        engine::Entity* e = runtime->createEntity(name);
        e->setLayer(*engine::Layers::indexOf(layer));
        e->setPosition(at);
        auto* body = e->addComponent<engine::RigidBody2D>();
        // Without gravity a box stays at the height it is given, also over the gap.
        body->gravityScale = 0.0f;
        auto* shape = e->addComponent<engine::BoxCollider2D>();
        shape->size = size;
        shape->isTrigger = trigger;
        // Comes after size and isTrigger so that the shape is built from them.
        shape->rebuild();
        return body;
    };
    // Half the width is added so that the near face, not the centre, lies at the distance: 12.65 -
    // 0.65 = 12. The grunt is placed the same way, -10.35 + 0.35 = -10.
    box("Boss", "Enemy", {12.0f + 0.65f, 1.13f}, {1.3f, 2.25f}, false);
    box("Grunt", "Enemy", {-10.0f - 0.35f, 0.73f}, {0.7f, 1.45f}, false);
    box("Runner", "Killer", {-8.0f, 1.1f}, {1.1f, 2.1f}, true)->setVelocity({4.0f, 0.0f});
    frames(1);

    const AutopilotView boss = AutopilotSenses::Read(runtime->physics(), {0.0f, 0.0f}, 1, true, false);
    ASSERT_TRUE(boss.enemyAhead);
    EXPECT_NEAR(*boss.enemyAhead, 12.0f, 0.1f);
    EXPECT_GE(boss.enemyAheadHeight, AutopilotBrain::BossHeight);
    ASSERT_TRUE(boss.enemyBehind) << "without a goal the soldier looks far behind too";
    EXPECT_NEAR(*boss.enemyBehind, 10.0f, 0.1f);
    EXPECT_LT(boss.enemyBehindHeight, AutopilotBrain::BossHeight);
    ASSERT_TRUE(boss.hazardBehind);
    EXPECT_LE(*boss.hazardBehind, 1.1f);
    EXPECT_TRUE(boss.pursued);

    // The same world read with only the goal flag changed: the looks far ahead and far behind, and
    // the one for a pit behind, belong to the stage without a goal, while a pursuer is noticed on
    // both.
    const AutopilotView goal = AutopilotSenses::Read(runtime->physics(), {0.0f, 0.0f}, 1, true, true);
    EXPECT_FALSE(goal.enemyAhead) << "beyond the fire range";
    EXPECT_FALSE(goal.enemyBehind) << "beyond the rear range";
    EXPECT_FALSE(goal.hazardBehind);
    EXPECT_TRUE(goal.pursued);

    // Facing the other way puts the runner in front, though he still comes closer.
    const AutopilotView runningAway = AutopilotSenses::Read(runtime->physics(), {0.0f, 0.0f}, -1, true, true);
    EXPECT_FALSE(runningAway.pursued) << "what is ahead of the soldier does not chase him";
}

TEST_F(AutopilotSoldierTest, ItRunsOnUsingOnlyTheCommandTexts) {
    standingSoldier(0.0f);
    pilot();
    frames(120);
    EXPECT_GT(at().x, 8.0f);
    // With nothing sent the loop below would pass without having looked at anything.
    ASSERT_FALSE(sent.empty());
    // The full set of texts the pilot may send; a new control needs its text added here.
    const std::array<std::string, 9> texts{"MoveLeftDown", "MoveLeftUp", "MoveRightDown", "MoveRightUp", "JumpDown",
                                           "JumpUp",       "FireDown",   "FireUp",        "Grenade"};
    for (const std::string& text : sent) EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

TEST_F(AutopilotSoldierTest, ItJumpsAStepAndAPitAndClimbsATowerByItsLadder) {
    // Flat to x = 6, a step 2 up, a 4-wide pit, a tower 6 up at x = 20 with a ladder in front.
    runtime->destroyImmediate(runtime->find("Ground"));
    ground(-10.0f, 6.0f, 0.0f);
    ground(6.0f, 12.0f, 2.0f, 3.0f);
    ground(16.0f, 20.0f, 2.0f, 3.0f);
    ground(20.0f, 60.0f, 8.0f, 9.0f);
    // The ladder runs from the ledge at 2 to the tower top at 8 and stands 1.5 in front of the
    // wall at x = 20.
    ladder(18.5f, 2.0f, 8.0f);
    standingSoldier(0.0f);
    pilot();
    frames(8 * 60);
    EXPECT_GT(at().x, 21.0f);
    // Together with x beyond 21 this puts him on the tower itself, whose edge is at 20.
    EXPECT_NEAR(at().y, 8.0f, 0.1f) << "on top of the tower";
}

TEST_F(AutopilotSoldierTest, SpikesOnTheFloorAreJumpedWithoutAHit) {
    // Health is kept outside the fixture, so it is set back before the value to compare with is
    // read.
    HealthManager::Reset();
    const int health = HealthManager::GetHealth();
    runtime->instantiate("Spikes")->setPosition({6.5f, 0.0f});
    // A second row right behind the first, so a jump that only just clears the first is not
    // enough.
    runtime->instantiate("Spikes")->setPosition({7.5f, 0.0f});
    standingSoldier(0.0f);
    pilot();
    frames(3 * 60);
    // Unhurt alone would also be true of a soldier who stopped in front of the spikes.
    EXPECT_GT(at().x, 12.0f);
    EXPECT_EQ(HealthManager::GetHealth(), health);
}

TEST_F(AutopilotSoldierTest, ASoldierThatDroppedItsControlsIsDrivenAgain) {
    standingSoldier(0.0f);
    pilot();
    frames(30);
    ASSERT_TRUE(soldier->IsMoveRight());
    // The soldier forgets his move while the pilot has sent no release. As moves go out as
    // separate Down and Up texts, the pilot has to notice this and press again.
    soldier->StopMovement();  // as a respawn does
    frames(2);
    EXPECT_TRUE(soldier->IsMoveRight());
    const float x = at().x;
    frames(30);
    EXPECT_GT(at().x, x + 2.0f);
}

TEST_F(AutopilotSoldierTest, ItLetsGoWhenTheStageIsOverOrTheSoldierIsHidden) {
    standingSoldier(0.0f);
    pilot();
    frames(30);
    GameManager::SetEnumGameState(EnumGameState::GameOver);
    frames(2);
    EXPECT_FALSE(soldier->IsMoveRight());
    const float x = at().x;
    frames(30);
    EXPECT_NEAR(at().x, x, 0.01f);

    // The same pilot takes over again once play resumes, with no new one created.
    GameManager::SetEnumGameState(EnumGameState::Playing);
    frames(10);
    ASSERT_TRUE(soldier->IsMoveRight());
    // The game is still in play here, so hiding him is the only reason left to let go.
    soldier->ShowPlayer(false);
    frames(2);
    EXPECT_FALSE(soldier->IsMoveRight());
}

}  // namespace
