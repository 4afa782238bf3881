/*
 * Checks that freeing a prisoner counts one rescue, that the player's touch is what frees it, and
 * that the HUD counter shows rescues over the target. The tests place entities from templates,
 * then reach the pick component by moving a body through the physics or by calling its contact
 * handlers and AddPrisoner directly. The results are read from LevelRewardManager's static count
 * and from the counter's text. Target and tutorial flag are written before the counter is placed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/animation/animator.h"
#include "game/stage/prisoner_component.h"
#include "game/stage/prisoner_pick_component.h"
#include "stage/pickup_test_fixture.h"

namespace {

class PrisonerTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        // A tutorial shows a target of 1 whatever the reward condition says (see
        // TutorialWantsOne), so the flag must be "false" for the 2 below to reach the text.
        PlayerDataManager::SetValue(EnumPlayerDetails::IsTutorial, "false");
        LevelRewardManager::SetRewardCondition(50, 10, 2);
        counter = place("Hud/Prisoners", {0, 0});
        prisoner = place("Prisoner", {4, 0});
        pick = prisoner->getComponent<PrisonerPickComponent>();
        runtime->runFrames(1);
    }

    std::string counterText() const { return textAt(counter, "PrisonerText"); }

    engine::Entity* counter = nullptr;
    engine::Entity* prisoner = nullptr;
    PrisonerPickComponent* pick = nullptr;
};

TEST_F(PrisonerTest, WalkingIntoAPrisonerFreesItOnceAndAWalkBackCountsNothing) {
    ASSERT_NE(pick, nullptr);
    engine::Entity* soldier = player({0, 0.8f});
    auto* body = soldier->getComponent<engine::RigidBody2D>();
    auto* touch = prisoner->getComponent<engine::Collider2D>();

    body->movePosition({4, 0.8f});
    runtime->runFrames(2);
    ASSERT_EQ(LevelRewardManager::GetPrisonerCount(), 1);
    EXPECT_EQ(counterText(), "1/2");

    for (float x : {0.0f, 4.0f}) {
        body->movePosition({x, 0.8f});
        runtime->runFrames(2);
    }
    // The collider is expected to be off by now, so walking back cannot reach the component's own
    // guard. These direct calls do, and none of them may add to the count or play the sound again.
    pick->onTriggerEnter(touchBy(soldier, true));
    pick->onCollisionEnter(touchBy(soldier, false));
    pick->AddPrisoner();

    EXPECT_TRUE(pick->IsPicked());
    EXPECT_FALSE(touch->enabled());
    EXPECT_EQ(LevelRewardManager::GetPrisonerCount(), 1);
    EXPECT_EQ(feedback.sounds(EnumSound::SfxPrisonPickUp), 1);
    EXPECT_EQ(counterText(), "1/2");
    EXPECT_TRUE(prisoner->activeSelf());
}

TEST_F(PrisonerTest, OnlyThePlayerFreesAPrisoner) {
    // Two of the tags begin with "Player", so a test on the start of the tag would wrongly let
    // them through. No frame runs in the loop, which leaves the direct calls as the sole cause of
    // a rescue.
    for (const std::string tag : {"Enemy", "PlayerFeet", "PlayerBullet", "Untagged"}) {
        engine::Entity* other = player({9, 9}, tag);
        pick->onTriggerEnter(touchBy(other, true));
        pick->onCollisionEnter(touchBy(other, false));
        EXPECT_FALSE(pick->IsPicked()) << tag;
    }
    pick->onTriggerEnter(touchBy(nullptr, true));
    EXPECT_EQ(LevelRewardManager::GetPrisonerCount(), 0);
    EXPECT_EQ(counterText(), "0/2");
}

TEST_F(PrisonerTest, AFreedPrisonerCheersRunsOffAndLeavesTheEmptyStake) {
    auto* animator = prisoner->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->isInState("Tied"));
    // Waiting alone must not free the prisoner. After AddPrisoner, by contrast, frames alone carry
    // it from Freed to Gone.
    runtime->runFrames(120);
    EXPECT_TRUE(animator->isInState("Tied"));

    pick->AddPrisoner();
    runtime->runFrames(2);
    EXPECT_TRUE(animator->isInState("Freed"));
    runtime->runFrames(240);
    EXPECT_TRUE(animator->isInState("Gone"));
}

TEST_F(PrisonerTest, TwoPrisonersMeetTheTargetOfTwo) {
    engine::Entity* second = place("Prisoner", {8, 0});
    pick->AddPrisoner();
    second->getComponent<PrisonerPickComponent>()->AddPrisoner();
    EXPECT_EQ(counterText(), "2/2");
    EXPECT_TRUE(LevelRewardManager::IsPrisonerStar());
}

// The counter's text for a stage target, the tutorial flag and the rescues so far.
struct CounterCase {
    const char* label;
    bool isTutorial;
    int target;
    int rescues;
    const char* shown;
    // GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
    // bytes of the struct.
    friend void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.label; }
};

// Builds on PickupTest because PrisonerTest's SetUp already places a counter with a target of 2,
// before a case could set its own.
class PrisonerCounterTextTest : public PickupTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(PrisonerCounterTextTest, ShowsRescuesOverTheTarget) {
    const CounterCase& c = GetParam();
    PlayerDataManager::SetValue(EnumPlayerDetails::IsTutorial, c.isTutorial ? "true" : "false");
    LevelRewardManager::SetRewardCondition(50, 10, c.target);
    engine::Entity* counter = place("Hud/Prisoners", {0, 0});
    runtime->runFrames(1);
    // The rescues come after the last frame, so the text has to change within AddPrisoner itself.
    for (int i = 0; i < c.rescues; ++i) LevelRewardManager::AddPrisoner();
    EXPECT_EQ(textAt(counter, "PrisonerText"), c.shown);
}

// The target is not a cap: three rescues of two read "3/2". In the tutorial a target of 5 still
// reads "0/1".
INSTANTIATE_TEST_SUITE_P(
    Texts, PrisonerCounterTextTest,
    ::testing::Values(CounterCase{"AtStart", false, 5, 0, "0/5"}, CounterCase{"OneRescued", false, 2, 1, "1/2"},
                      CounterCase{"BeyondTheTarget", false, 2, 3, "3/2"},
                      CounterCase{"NoPrisonersWanted", false, 0, 0, "0/0"},
                      CounterCase{"TutorialWantsOne", true, 5, 0, "0/1"},
                      CounterCase{"TutorialRescue", true, 5, 1, "1/1"}),
    [](const ::testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.label); });

TEST_F(PickupTest, ARescueWithTheCounterGoneStillCounts) {
    LevelRewardManager::SetRewardCondition(50, 10, 2);
    engine::Entity* counter = place("Hud/Prisoners", {0, 0});
    engine::Entity* prisoner = place("Prisoner", {4, 0});
    runtime->runFrames(1);
    runtime->destroy(counter);
    runtime->runFrames(1);

    prisoner->getComponent<PrisonerPickComponent>()->AddPrisoner();
    EXPECT_EQ(LevelRewardManager::GetPrisonerCount(), 1);
}

}  // namespace
