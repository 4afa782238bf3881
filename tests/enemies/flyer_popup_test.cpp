// The flyer, which homes in on the player through the air, and the pop-up, which shows itself
// only while the player is near.
#include <gtest/gtest.h>

#include <string>

#include "enemies/enemy_kinds_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"
#include "game/enemies/enemy11_component.h"
#include "game/enemies/enemy9_component.h"

namespace {

class FlyerPopUpTest : public EnemyKindsTest {
protected:
    void SetUp() override {
        EnemyKindsTest::SetUp();
        runtime->physics().setGravity({0.0f, -20.0f});
    }

    // A small player projectile flying right from `at`, doing 5 damage on a hit.
    engine::Entity* playerShot(engine::Vec2 at) {
        engine::Entity* shot = build({{"name", "Shot"},
                                      {"tag", "PlayerBullet"},
                                      {"layer", "PlayerBullet"},
                                      {"position", {at.x, at.y}},
                                      {"components",
                                       {{{"type", "RigidBody2D"}, {"gravityScale", 0}, {"continuous", true}},
                                        {{"type", "BoxCollider2D"}, {"size", {0.3, 0.1}}, {"density", 0.05}},
                                        {{"type", "EnemyDamagerComponent"}, {"isCustomDamage", true}, {"customDamage", 5}}}}});
        shot->getComponent<engine::RigidBody2D>()->setVelocity({15.0f, 0.0f});
        return shot;
    }
};

// From its first sight of the player the flyer closes in by at most moveSpeed x the step in
// every physics step, reaches the player's point and stays on it, harmful all the while.
TEST_F(FlyerPopUpTest, FlyerStepNeverExceedsItsSpeedAndEndsOnThePlayer) {
    auto* flyer = placeKind<Enemy11Component>("JetTrooper", {0.0f, 3.0f});
    ASSERT_NE(flyer, nullptr);
    const engine::Vec2 target{-4.0f, 1.0f};
    spawnHurtablePlayer(target);
    const float reach = flyer->moveSpeed * engine::Time::fixedDeltaTime();

    engine::Vec2 last = flyer->entity().position();
    int steps = 0;
    for (int frame = 0; frame < 200; ++frame) {
        runtime->runFrames(1);
        if (frame == 10) {
            EXPECT_FLOAT_EQ(flyer->entity().localScale().x, -1.0f) << "faces the player on the left";
        }
        const engine::Vec2 now = flyer->entity().position();
        EXPECT_LE(engine::distance(now, last), reach + 1e-4f) << "frame " << frame;
        if (engine::distance(now, last) > 1e-4f) ++steps;
        last = now;
    }
    EXPECT_GT(steps, 0);
    EXPECT_TRUE(flyer->playerKiller->enabled());
    EXPECT_FLOAT_EQ(flyer->animator->getFloat("Attack"), 1.0f);
    EXPECT_NEAR(engine::distance(flyer->entity().position(), target), 0.0f, 0.05f);
    seconds(1.0);
    EXPECT_NEAR(engine::distance(flyer->entity().position(), target), 0.0f, 0.05f) << "stays on the player";
}

// Before it has seen anyone the flyer hangs where it was put.
TEST_F(FlyerPopUpTest, UnwokenFlyerHangsInTheAir) {
    auto* flyer = placeKind<Enemy11Component>("JetTrooper", {0.0f, 3.0f});
    ASSERT_NE(flyer, nullptr);
    seconds(1.0);
    EXPECT_NEAR(flyer->entity().position().y, 3.0f, 1e-3f);
    EXPECT_FALSE(flyer->playerKiller->enabled());
}

struct GonePlayerCase {
    const char* name;
    bool unregister;  // gone from the registry; otherwise hidden (dying, respawning)
};

void PrintTo(const GonePlayerCase& c, std::ostream* os) { *os << c.name; }

class FlyerWithoutPlayerTest : public FlyerPopUpTest, public ::testing::WithParamInterface<GonePlayerCase> {};

// With the player it chases gone, the flyer makes no move at all.
TEST_P(FlyerWithoutPlayerTest, HoldsStill) {
    auto* flyer = placeKind<Enemy11Component>("JetTrooper", {0.0f, 3.0f});
    ASSERT_NE(flyer, nullptr);
    engine::Entity* player = spawnHurtablePlayer({-4.0f, 1.0f});
    seconds(0.5);
    ASSERT_TRUE(flyer->IsNonStopAttack());
    if (GetParam().unregister) {
        PlayerManager::ClearPlayerComponents();
    } else {
        player->setActive(false);
    }
    runtime->runFrames(1);
    const engine::Vec2 stoppedAt = flyer->entity().position();
    seconds(1.0);
    EXPECT_NEAR(engine::distance(flyer->entity().position(), stoppedAt), 0.0f, 1e-3f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Gone, FlyerWithoutPlayerTest,
                         ::testing::Values(GonePlayerCase{"Hidden", false}, GonePlayerCase{"Unregistered", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hidden, the pop-up lets shots fly past untouched; shown (the player in its zone) it takes
// them; and it hides again as soon as the player leaves, hit or not.
TEST_F(FlyerPopUpTest, PopUpTakesHitsOnlyWhileShownAndHidesWhenThePlayerLeaves) {
    auto* popUp = placeKind<Enemy9Component>("Lurker", {0.0f, 0.0f});
    ASSERT_NE(popUp, nullptr);
    engine::Entity* player = spawnHurtablePlayer({-12.0f, 3.0f});
    engine::Animator* look = popUp->animator.get();
    runtime->runFrames(2);
    ASSERT_FALSE(popUp->IsShown());
    EXPECT_FALSE(popUp->enemyCollider->enabled());
    EXPECT_FALSE(popUp->playerKiller->enabled());

    const float full = popUp->GetEnemyHp();
    playerShot({-1.5f, 1.0f});
    seconds(0.5);
    EXPECT_FLOAT_EQ(popUp->GetEnemyHp(), full) << "a hidden pop-up cannot be hit";
    EXPECT_TRUE(look->isInState("Hidden"));

    player->setPosition({-2.0f, 1.5f});
    runtime->runFrames(2);
    ASSERT_TRUE(popUp->IsShown());
    EXPECT_TRUE(popUp->enemyCollider->enabled());
    EXPECT_TRUE(popUp->playerKiller->enabled());
    playerShot({-1.5f, 1.0f});
    seconds(0.5);
    EXPECT_TRUE(look->isInState("Shown")) << look->currentStateName();
    EXPECT_FLOAT_EQ(popUp->GetEnemyHp(), full - 5.0f);
    ASSERT_TRUE(popUp->entity().activeSelf());

    player->setPosition({-12.0f, 3.0f});
    runtime->runFrames(2);
    EXPECT_FALSE(popUp->IsShown());
    EXPECT_FALSE(popUp->enemyCollider->enabled()) << "hides after a hit as well";
    EXPECT_FALSE(popUp->playerKiller->enabled());
    EXPECT_FALSE(look->isTriggerSet("Show"));
    seconds(0.5);
    EXPECT_TRUE(look->isInState("Hidden")) << look->currentStateName();
}

}  // namespace
