/*
 * Checks that a coin is counted once, that the player alone can pick it up, and that the on-screen
 * counter follows the coin total. The first test lets a physics step deliver the touches, while
 * the others call the coin's handlers or the managers directly and need no overlapping bodies.
 * Results are read from the running coin count, the stage's gold count and the counter's text. The
 * counter is placed, and a frame run, before a test body starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/stage/coin_component.h"
#include "game/stage/coin_pick_component.h"
#include "stage/pickup_test_fixture.h"

namespace {

// The player's touches that reached the coin's entity; kept outside it, as the coin goes.
struct Touches {
    int triggers = 0;
    int collisions = 0;
};

// Counts the touches into `Touches`, to show both kinds arrived.
class TouchCounter : public engine::Component {
public:
    void onTriggerEnter(const engine::Contact2D&) override { ++touches->triggers; }
    void onCollisionEnter(const engine::Contact2D&) override { ++touches->collisions; }
    // Must be set before the first contact, as both handlers dereference it unchecked; the target
    // has to outlive the entity.
    Touches* touches = nullptr;
};

class CoinTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        counter = place("Hud/Coins", {0, 0});
        runtime->runFrames(1);
    }

    std::string counterText() const { return textAt(counter, "CoinText"); }
    std::string pickUpEffectAt(const std::string& name) const {
        return "effect PickUpItem at " + name;
    }

    engine::Entity* counter = nullptr;
};

TEST_F(CoinTest, ATriggerAndACollisionInTheSameStepCountTheCoinOnce) {
    // A coin that also rests on a solid box: the player overlaps both shapes at once.
    engine::Entity* coin = place("Coin", {3, 0.8f});
    coin->addComponent<engine::BoxCollider2D>()->size = {0.6f, 0.6f};
    Touches touches;
    coin->addComponent<TouchCounter>()->touches = &touches;
    // The reference turns false once the entity is gone, so the last check can ask about the coin
    // without using a dangling pointer. The name is copied for the same reason.
    const engine::Ref<engine::Entity> coinRef(coin);
    const std::string coinName = coin->name();
    engine::Entity* soldier = player({0, 0.8f});
    runtime->runFrames(1);

    // The move from x = 0 to x = 3 happens within one step, so the trigger and the collision
    // arrive together.
    soldier->getComponent<engine::RigidBody2D>()->movePosition({3, 0.8f});
    runtime->runFrames(1);

    EXPECT_EQ(touches.triggers, 1);
    EXPECT_EQ(touches.collisions, 1);
    EXPECT_EQ(CoinManager::GetCoin(), 1);
    EXPECT_EQ(LevelRewardManager::GetGoldCount(), 1);
    EXPECT_EQ(counterText(), "1");
    EXPECT_EQ(feedback.sounds(EnumSound::SfxGold), 1);
    EXPECT_EQ(feedback.effectTexts(), (std::vector<std::string>{pickUpEffectAt(coinName)}));
    EXPECT_FALSE(coinRef) << "the coin is removed at the end of the frame";
}

TEST_F(CoinTest, ACoinTouchedTwiceBeforeItsRemovalCountsOnce) {
    engine::Entity* coin = place("Coin", {3, 0.8f});
    auto* pick = coin->getComponent<CoinPickComponent>();
    engine::Entity* soldier = player({9, 9});
    // No frame runs between these three calls, so the coin still exists for the second and third,
    // and its own picked state has to turn them down.
    pick->onTriggerEnter(touchBy(soldier, true));
    pick->onCollisionEnter(touchBy(soldier, false));
    pick->AddCoin();
    EXPECT_EQ(CoinManager::GetCoin(), 1);
    EXPECT_EQ(LevelRewardManager::GetGoldCount(), 1);
    EXPECT_EQ(feedback.effects(), 1);
}

TEST_F(CoinTest, OnlyThePlayerPicksACoinUp) {
    engine::Entity* coin = place("Coin", {3, 0.8f});
    const engine::Ref<engine::Entity> coinRef(coin);
    auto* pick = coin->getComponent<CoinPickComponent>();
    for (const std::string tag : {"Enemy", "PlayerFeet", "PlayerBullet", "EnemyBullet"}) {
        pick->onTriggerEnter(touchBy(player({9, 9}, tag), true));
        EXPECT_FALSE(pick->IsPicked()) << tag;
    }
    runtime->runFrames(1);
    EXPECT_TRUE(coinRef);
    EXPECT_EQ(counterText(), "0");
}

TEST_F(CoinTest, TheCounterShowsEveryCoinAsAPlainNumber) {
    std::vector<engine::Ref<engine::Entity>> coins;
    for (int i = 0; i < 12; ++i) {
        engine::Entity* coin = place("Coin", {static_cast<float>(i), 5});
        coins.emplace_back(coin);
        coin->getComponent<CoinPickComponent>()->AddCoin();
    }
    EXPECT_EQ(counterText(), "12");
    EXPECT_EQ(LevelRewardManager::GetGoldCount(), 12);
    runtime->runFrames(1);
    for (const auto& coin : coins) EXPECT_FALSE(coin);
}

// Three coins are added through CoinManager but one gold through LevelRewardManager, so the stage
// gold ends at 1: these calls do not feed each other.
TEST_F(CoinTest, ANewCounterStartsTheCountAgainWhileTheStageGoldIsKept) {
    CoinManager::AddCoin();
    CoinManager::AddCoin();
    LevelRewardManager::AddGold();
    runtime->destroy(counter);
    runtime->runFrames(1);
    CoinManager::AddCoin();
    EXPECT_EQ(CoinManager::GetCoin(), 3) << "counting goes on with no counter shown";

    engine::Entity* next = place("Hud/Coins", {0, 0});
    EXPECT_EQ(CoinManager::GetCoin(), 0);
    EXPECT_EQ(textAt(next, "CoinText"), "0");
    EXPECT_EQ(LevelRewardManager::GetGoldCount(), 1) << "the stage's gold is cleared by the stage transition only";
}

TEST_F(CoinTest, SetCoinShowsTheGivenCount) {
    // Adding one after setting 41 must give 42, which shows that the count itself was set and not
    // just the text.
    CoinManager::SetCoin(41);
    CoinManager::AddCoin();
    EXPECT_EQ(counterText(), "42");
    CoinManager::ResetCoin();
    EXPECT_EQ(counterText(), "0");
}

}  // namespace
