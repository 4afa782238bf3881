#include <gtest/gtest.h>

#include "enemies/enemy_kinds_fixture.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy2_component.h"
#include "game/enemies/enemy8_component.h"

namespace {

class ChargerKindsTest : public EnemyKindsTest {
protected:
    static bool killerOn(const ChargingEnemy& enemy) { return enemy.playerKiller->enabled(); }
    int explosions() const { return feedback.count("effect Explosion at Bomber"); }
};

// The player straight above: the charger faces right but runs toward negative x, and its
// body hurts only while it runs.
TEST_F(ChargerKindsTest, ChargerRunsLeftAtAPlayerAtItsOwnX) {
    auto* charger = placeKind<Enemy2Component>("Charger");
    ASSERT_NE(charger, nullptr);
    charger->attackDelay = 0.5f;
    spawnHurtablePlayer({charger->entity().position().x, 2.5f});

    seconds(0.3);
    EXPECT_FALSE(killerOn(*charger)) << "harmless while it waits";
    EXPECT_FLOAT_EQ(velocityX(*charger), 0.0f);

    seconds(0.3);
    EXPECT_FLOAT_EQ(velocityX(*charger), -charger->moveSpeed);
    EXPECT_FLOAT_EQ(charger->entity().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(run(*charger), 1.0f);
    EXPECT_TRUE(killerOn(*charger));

    seconds(charger->moveDuration);
    EXPECT_FLOAT_EQ(velocityX(*charger), 0.0f);
    EXPECT_FLOAT_EQ(run(*charger), 0.0f);
    EXPECT_FALSE(killerOn(*charger)) << "harmless between charges";
}

// Shot down: one explosion, one kill, and a player inside the blast is hurt during the
// 0.05 seconds before the bomber is gone.
TEST_F(ChargerKindsTest, BomberShotDownExplodesOnceAndHurtsThePlayerInside) {
    auto* bomber = placeKind<Enemy8Component>("Bomber");
    ASSERT_NE(bomber, nullptr);
    bomber->attackDelay = 100.0f;  // stands still: only the blast can reach the player
    spawnHurtablePlayer({0.62f, 0.8f});
    runtime->runFrames(2);
    ASSERT_EQ(HealthManager::GetHealth(), 3);

    bomber->Damage(bomber->enemyHp);
    bomber->Damage(5.0f);  // a second bullet within the blast
    EXPECT_TRUE(bomber->entity().activeSelf()) << "the blast lasts 0.05 seconds";
    seconds(Enemy8Component::BlastSeconds + 0.02);

    EXPECT_FALSE(bomber->entity().activeSelf());
    EXPECT_EQ(HealthManager::GetHealth(), 2);
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(feedback.count("sfx SfxBloodSplat at Bomber"), 1);
    EXPECT_EQ(feedback.count("effect BloodSplat at Soldier"), 1);
    EXPECT_EQ(feedback.count("shake 0.30"), 2) << "the blast's shake and the hit's";
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
}

// Touching the player sets off the self-destruct once, however many times the killer
// collider reports the player while they overlap.
TEST_F(ChargerKindsTest, BomberTouchingThePlayerExplodesOnce) {
    auto* bomber = placeKind<Enemy8Component>("Bomber");
    ASSERT_NE(bomber, nullptr);
    bomber->attackDelay = 0.2f;
    spawnHurtablePlayer({-1.5f, 0.8f});

    seconds(1.0);
    EXPECT_FALSE(bomber->entity().activeSelf());
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    EXPECT_EQ(HealthManager::GetHealth(), 2) << "one hit; the player is immortal through the blast";
    EXPECT_FALSE(bomber->playerKiller->enabled()) << "off again for a later life";
}

// Reset starts a new life: the next self-destruct is allowed again.
TEST_F(ChargerKindsTest, BomberResetCanExplodeAgain) {
    auto* bomber = placeKind<Enemy8Component>("Bomber");
    ASSERT_NE(bomber, nullptr);
    runtime->runFrames(1);
    bomber->Damage(bomber->enemyHp);
    seconds(0.1);
    ASSERT_FALSE(bomber->entity().activeSelf());

    bomber->Reset();
    EXPECT_FALSE(bomber->IsSelfDestructing());
    bomber->entity().setActive(true);
    bomber->Damage(bomber->enemyHp);
    seconds(0.1);
    EXPECT_EQ(explosions(), 2);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 2);
}

}  // namespace
