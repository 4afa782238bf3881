#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy_kinds_fixture.h"
#include "game/combat/base_bullet.h"
#include "game/combat/base_grenade.h"
#include "game/enemies/enemy10_component.h"
#include "game/enemies/enemy1_component.h"
#include "game/enemies/enemy4_component.h"
#include "game/enemies/enemy5_component.h"

namespace {

constexpr int FramesPerSecond = 60;

// A player inside the riflemen's zone but above their line of fire, so the bullets fly on
// until their lifetime ends.
constexpr engine::Vec2 AboveTheLineOfFire{4.0f, 3.0f};

void SetBulletLifetime(engine::Entity* pool, float seconds) {
    for (const auto& bullet : pool->children()) bullet->getComponent<BaseBullet>()->bulletLifetime = seconds;
}

using ShooterKindsTest = EnemyKindsTest;

// Three bullets in the pool: three shots with "Fire" on the muzzle and the rifleman, then
// lost shots without any animation until a bullet comes back at the end of its flight.
TEST_F(ShooterKindsTest, RiflemanSkipsShotsWhileHisThreeBulletsAreOut) {
    auto* rifleman = placeKind<Enemy1Component>("Rifleman");
    ASSERT_NE(rifleman, nullptr);
    engine::Entity* pool = rifleman->bulletPool.get();
    ASSERT_EQ(pool->childCount(), 3u);
    rifleman->attackDelay = 0.2f;
    SetBulletLifetime(pool, 3.0f);
    const auto muzzle = watch(rifleman->weaponFire.get(), "Fire");
    const auto body = watch(rifleman->animator.get(), "Fire");
    spawnHurtablePlayer(AboveTheLineOfFire);

    seconds(2.5);
    EXPECT_EQ(triggered(muzzle).size(), 3u);
    EXPECT_EQ(triggered(body), triggered(muzzle));
    EXPECT_EQ(pool->childCount(), 0u) << "all three in flight";

    // The first bullet returns 3 seconds after it left, and the next cycle takes it.
    seconds(1.0);
    const std::vector<std::uint64_t>& shots = triggered(muzzle);
    ASSERT_GE(shots.size(), 4u);
    const std::uint64_t back = shots[0] + 3 * FramesPerSecond;
    EXPECT_GE(shots[3], back);
    EXPECT_LE(shots[3], back + static_cast<std::uint64_t>(rifleman->attackDelay * FramesPerSecond) + 1);
    EXPECT_EQ(triggered(body), shots);
}

// attackDelay 0: one shot a frame, never an endless cycle inside one frame.
TEST_F(ShooterKindsTest, RiflemanWithoutDelayFiresOncePerFrame) {
    auto* rifleman = placeKind<Enemy1Component>("Rifleman");
    ASSERT_NE(rifleman, nullptr);
    rifleman->attackDelay = 0.0f;
    const auto muzzle = watch(rifleman->weaponFire.get(), "Fire");
    spawnHurtablePlayer(AboveTheLineOfFire);

    runtime->runFrames(6);
    ASSERT_EQ(triggered(muzzle).size(), 3u);
    EXPECT_EQ(triggered(muzzle)[1], triggered(muzzle)[0] + 1);
    EXPECT_EQ(triggered(muzzle)[2], triggered(muzzle)[1] + 1);
}

// The shipped burst rifleman carries the bullets his burst needs: with every shot flying its
// whole lifetime, each burst fires all ten, and the next one finds them back in the pool.
TEST_F(ShooterKindsTest, BurstRiflemanFiresEveryShotOfHisBursts) {
    auto* burst = placeKind<Enemy5Component>("BurstRifleman");
    ASSERT_NE(burst, nullptr);
    const auto muzzle = watch(burst->weaponFire.get(), "Fire");
    spawnHurtablePlayer(AboveTheLineOfFire);

    const double cycle = burst->attackDelay + Enemy5Component::BurstShots * Enemy5Component::BurstInterval;
    seconds(cycle + 0.1);
    EXPECT_EQ(triggered(muzzle).size(), static_cast<std::size_t>(Enemy5Component::BurstShots));
    seconds(cycle);
    EXPECT_EQ(triggered(muzzle).size(), static_cast<std::size_t>(2 * Enemy5Component::BurstShots));
}

// The burst still takes its 1.5 seconds when five of its ten shots are lost, so bursts start
// attackDelay + 1.5 seconds apart.
TEST_F(ShooterKindsTest, BurstCycleKeepsItsLengthWithLostShots) {
    auto* burst = placeKind<Enemy5Component>("BurstRifleman");
    ASSERT_NE(burst, nullptr);
    engine::Entity* pool = burst->bulletPool.get();
    // A pool cut down to five bullets: half of each burst is lost.
    while (pool->childCount() > 5) runtime->destroyImmediate(pool->child(pool->childCount() - 1));
    ASSERT_EQ(pool->childCount(), 5u);
    burst->attackDelay = 1.0f;
    SetBulletLifetime(pool, 1.5f);
    const auto muzzle = watch(burst->weaponFire.get(), "Fire");
    spawnHurtablePlayer(AboveTheLineOfFire);

    seconds(4.0);
    const std::vector<std::uint64_t>& shots = triggered(muzzle);
    ASSERT_GE(shots.size(), 6u);
    const std::uint64_t first = shots[0];
    const int interval = static_cast<int>(Enemy5Component::BurstInterval * FramesPerSecond + 0.5f);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(shots[i], first + i * interval) << "shot " << i;
    const int cycle = static_cast<int>((burst->attackDelay + 1.5f) * FramesPerSecond + 0.5f);
    EXPECT_EQ(shots[5], first + cycle) << "the second burst opens one cycle after the first";
}

// Seeing the player ends the patrol at once, in the middle of a leg, and for good.
TEST_F(ShooterKindsTest, PatrolStopsAtOnceOnDetection) {
    auto* rifleman = placeKind<Enemy1Component>("Rifleman");
    ASSERT_NE(rifleman, nullptr);
    engine::Entity* player = spawnHurtablePlayer({30.0f, 3.0f});

    seconds(1.0);
    EXPECT_FLOAT_EQ(velocityX(*rifleman), rifleman->moveSpeed) << "the first leg goes right";
    EXPECT_FLOAT_EQ(run(*rifleman), 1.0f);
    EXPECT_FLOAT_EQ(rifleman->entity().localScale().x, 1.0f);

    player->setPosition({rifleman->entity().position().x - 3.0f, 3.0f});
    runtime->runFrames(1);
    EXPECT_FLOAT_EQ(velocityX(*rifleman), 0.0f);
    EXPECT_FLOAT_EQ(run(*rifleman), 0.0f);

    const float stoodAt = rifleman->entity().position().x;
    const auto muzzle = watch(rifleman->weaponFire.get(), "Fire");
    seconds(rifleman->moveDuration * 3 + PatrollingShooter::PatrolRest * 2);
    EXPECT_NEAR(rifleman->entity().position().x, stoodAt, 0.01f);
    EXPECT_FLOAT_EQ(run(*rifleman), 0.0f);
    EXPECT_FLOAT_EQ(rifleman->entity().localScale().x, -1.0f) << "faces the player on the left";
    EXPECT_FALSE(triggered(muzzle).empty());
}

// Unseen, the beat goes right, rests, goes left (mirrored), rests, and starts over.
TEST_F(ShooterKindsTest, PatrolAlternatesLegsWithRests) {
    auto* rifleman = placeKind<Enemy1Component>("Rifleman");
    ASSERT_NE(rifleman, nullptr);
    rifleman->moveDuration = 1.0f;
    const float start = rifleman->entity().position().x;

    seconds(1.5);  // resting after the rightward leg
    EXPECT_FLOAT_EQ(velocityX(*rifleman), 0.0f);
    EXPECT_TRUE(rifleman->IsMoveTarget());
    EXPECT_NEAR(rifleman->entity().position().x, start + rifleman->moveSpeed, 0.05f);

    seconds(3.0);  // the rest lasts moveDuration + 2 seconds; then the leftward leg
    EXPECT_FLOAT_EQ(velocityX(*rifleman), -rifleman->moveSpeed);
    EXPECT_FLOAT_EQ(rifleman->entity().localScale().x, -1.0f);

    seconds(1.0);
    EXPECT_FALSE(rifleman->IsMoveTarget());
    EXPECT_NEAR(rifleman->entity().position().x, start, 0.05f);
}

// The gunner walks at the player for the five shots of his burst, then stands again.
TEST_F(ShooterKindsTest, GunnerWalksWhileFiringHisBurst) {
    auto* gunner = placeKind<Enemy10Component>("Gunner");
    ASSERT_NE(gunner, nullptr);
    gunner->attackDelay = 0.5f;
    engine::Entity* pool = gunner->bulletPool.get();
    SetBulletLifetime(pool, 10.0f);
    const std::size_t bullets = pool->childCount();
    spawnHurtablePlayer({-5.0f, 3.0f});

    seconds(1.0);
    EXPECT_FLOAT_EQ(velocityX(*gunner), -gunner->moveSpeed);
    EXPECT_FLOAT_EQ(run(*gunner), 1.0f);
    seconds(2.1);
    EXPECT_FLOAT_EQ(velocityX(*gunner), 0.0f);
    EXPECT_FLOAT_EQ(run(*gunner), 0.0f);
    EXPECT_EQ(bullets - pool->childCount(), static_cast<std::size_t>(Enemy10Component::BurstShots));
}

// The grenadier turns to the player and throws once per cycle with "Attack".
TEST_F(ShooterKindsTest, GrenadierThrowsTowardThePlayer) {
    auto* grenadier = placeKind<Enemy4Component>("Grenadier");
    ASSERT_NE(grenadier, nullptr);
    grenadier->attackDelay = 0.5f;
    const auto attack = watch(grenadier->animator.get(), "Attack");
    spawnHurtablePlayer({-3.0f, 3.0f});

    seconds(0.6);
    ASSERT_EQ(triggered(attack).size(), 1u);
    EXPECT_FLOAT_EQ(grenadier->entity().localScale().x, -1.0f);
    EXPECT_EQ(grenadier->grenadePool->childCount() + 1, 2u);
    engine::Entity* grenade = nullptr;
    for (const auto& root : runtime->roots()) {
        if (root->getComponent<DefaultGrenadeComponent>() && root->activeSelf()) grenade = root.get();
    }
    ASSERT_NE(grenade, nullptr);
    EXPECT_LT(grenade->getComponent<engine::RigidBody2D>()->velocity().x, 0.0f) << "thrown to the left";
}

}  // namespace
