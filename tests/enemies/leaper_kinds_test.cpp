// The leapers: each landing after the player has been seen starts one attack, which waits
// on the ground and then leaps (the pouncers hurting with their bodies, the hopping gunner
// and grenadier shooting in mid-leap).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "enemies/enemy_kinds_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/random.h"
#include "game/combat/base_bullet.h"
#include "game/enemies/enemy12_component.h"
#include "game/enemies/enemy13_component.h"
#include "game/enemies/enemy3_component.h"
#include "game/enemies/enemy6_component.h"
#include "game/enemies/enemy7_component.h"

namespace {

constexpr int FramesPerSecond = 60;

int Frames(double seconds) { return static_cast<int>(seconds * FramesPerSecond + 0.5); }

// The stage's gravity and a seeded random source, so hops fall and choose alike on every run.
class LeaperKindsTest : public EnemyKindsTest {
protected:
    void SetUp() override {
        EnemyKindsTest::SetUp();
        runtime->physics().setGravity({0.0f, -20.0f});
        engine::Random::seed(20);
    }

    LeapingEnemy* placeLeaper(const std::string& templateName, engine::Vec2 at = {0, 0}) {
        return placeKind<LeapingEnemy>(templateName, at);
    }

    static float pose(const BaseEnemy& enemy, const char* parameter) { return enemy.animator->getFloat(parameter); }

    // Lets the leaper settle on the ground before the player comes.
    void settle() { runtime->runFrames(10); }
};

struct PushCase {
    const char* name;
    const char* goPose;  // the float that goes to 1 when the attack's wait is over
};

void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class PushedLeaperTest : public LeaperKindsTest, public ::testing::WithParamInterface<PushCase> {};

// Pushed up while it waits, the leaper re-arms in the air; the landing starts a new attack
// and the one that was pending never goes off: one attack, attackDelay after the landing.
TEST_P(PushedLeaperTest, AttacksOnceAfterLanding) {
    const PushCase& c = GetParam();
    LeapingEnemy* leaper = placeLeaper(c.name);
    ASSERT_NE(leaper, nullptr);
    leaper->attackDelay = 1.0f;
    settle();
    spawnHurtablePlayer({-4.0f, 3.0f});
    runtime->runFrames(Frames(0.3));
    ASSERT_TRUE(leaper->IsAttacking()) << "waiting on the ground";
    ASSERT_FLOAT_EQ(pose(*leaper, c.goPose), 0.0f);

    leaper->rigidbody2D->setVelocity({0.0f, 4.0f});  // in the air for about 0.4 seconds
    int landedAt = -1;
    bool wasAirborne = false;
    std::vector<int> attacks;
    float lastPose = 0.0f;
    for (int frame = 0; frame < Frames(2.0); ++frame) {
        runtime->runFrames(1);
        if (!leaper->IsGrounded()) wasAirborne = true;
        if (wasAirborne && leaper->IsGrounded() && landedAt < 0) landedAt = frame;
        const float now = pose(*leaper, c.goPose);
        if (now > 0.5f && lastPose < 0.5f) attacks.push_back(frame);
        lastPose = now;
    }
    ASSERT_GE(landedAt, 0) << "the push lifted it";
    ASSERT_EQ(attacks.size(), 1u) << "the attack pending at the push must not go off as well";
    EXPECT_NEAR(attacks[0], landedAt + Frames(leaper->attackDelay), 1);
}

INSTANTIATE_TEST_SUITE_P(Leapers, PushedLeaperTest,
                         ::testing::Values(PushCase{"Pouncer", "Attack"}, PushCase{"Brute", "Attack"},
                                           PushCase{"Raider", "Run"}, PushCase{"HopGunner", "Attack"},
                                           PushCase{"HopGrenadier", "Attack"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PounceCase {
    const char* name;
    bool runsFirst;  // the runner-pouncer is harmful on its run as well
};

void PrintTo(const PounceCase& c, std::ostream* os) { *os << c.name; }

class PouncerHarmTest : public LeaperKindsTest, public ::testing::WithParamInterface<PounceCase> {};

// Over two attacks: the killer is off through every wait on the ground and on from the start
// of the pounce (run or leap) to the landing; a player standing inside its reach is hurt only
// once the pounce begins.
TEST_P(PouncerHarmTest, HarmsOnlyFromThePounceToTheLanding) {
    const PounceCase& c = GetParam();
    auto* pouncer = placeKind<PouncingEnemy>(c.name);
    ASSERT_NE(pouncer, nullptr);
    pouncer->attackDelay = 0.8f;
    settle();
    engine::Collider2D* killer = pouncer->playerKiller.get();
    ASSERT_NE(killer, nullptr);
    // Inside the killer's reach, beside the body: only an enabled killer can touch it.
    spawnHurtablePlayer({0.7f, 0.8f});

    int waitingFrames = 0, pouncingFrames = 0, landings = 0;
    bool wasAirborne = false;
    bool hurtBeforeThePounce = false;
    for (int frame = 0; frame < Frames(2 * (pouncer->attackDelay + 2.0f)); ++frame) {
        runtime->runFrames(1);
        const bool airborne = !pouncer->IsGrounded();
        if (wasAirborne && !airborne) ++landings;
        wasAirborne = airborne;
        const bool moving = airborne || std::fabs(velocityX(*pouncer)) > 0.0f;
        if (moving) {
            ++pouncingFrames;
            EXPECT_TRUE(killer->enabled()) << "frame " << frame << ": pouncing";
        } else {
            ++waitingFrames;
            EXPECT_FALSE(killer->enabled()) << "frame " << frame << ": waiting on the ground";
            if (pouncingFrames == 0 && HealthManager::GetHealth() < 3) hurtBeforeThePounce = true;
        }
    }
    EXPECT_GE(landings, 2);
    EXPECT_GT(waitingFrames, Frames(pouncer->attackDelay));
    EXPECT_GT(pouncingFrames, c.runsFirst ? Frames(Enemy13Component::RunSeconds) : 10);
    EXPECT_FALSE(hurtBeforeThePounce);
    EXPECT_LT(HealthManager::GetHealth(), 3) << "the pounce went through the player";
}

INSTANTIATE_TEST_SUITE_P(Pouncers, PouncerHarmTest,
                         ::testing::Values(PounceCase{"Pouncer", false}, PounceCase{"Brute", false},
                                           PounceCase{"Raider", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HopShotCase {
    const char* name;
    const char* pool;
    float shotDelay;        // seconds from the leap to the shot
    bool randomDirection;   // the hopping gunner hops either way; the grenadier toward the player
    float watchSeconds;     // long enough for a fair count, short enough to stay on the ground
};

void PrintTo(const HopShotCase& c, std::ostream* os) { *os << c.name; }

class HopShotTest : public LeaperKindsTest, public ::testing::WithParamInterface<HopShotCase> {};

// Each hop launches one projectile from the pool, shotDelay seconds into the hop. The gunner,
// drawing from the seeded random source, hops away from the player about half of the time.
TEST_P(HopShotTest, OneShotPerHopInItsDirection) {
    const HopShotCase& c = GetParam();
    LeapingEnemy* hopper = placeLeaper(c.name, {0.0f, 0.0f});
    ASSERT_NE(hopper, nullptr);
    hopper->attackDelay = 0.3f;
    engine::Entity* pool = hopper->entity().find(c.pool);
    ASSERT_NE(pool, nullptr);
    const std::size_t stock = pool->childCount();
    settle();
    // High above, inside the zone wherever the hops lead: nothing hits it.
    engine::Entity* player = spawnHurtablePlayer({-3.0f, 3.2f});

    int hops = 0, away = 0, shots = 0;
    std::vector<int> hopFrames, shotFrames;
    std::size_t inPool = stock;
    for (int frame = 0; frame < Frames(c.watchSeconds); ++frame) {
        // The player keeps its distance to the left, so every hop chooses afresh.
        player->setPosition({hopper->entity().position().x - 3.0f, 3.2f});
        const float before = velocityX(*hopper);
        runtime->runFrames(1);
        const float after = velocityX(*hopper);
        if (before == 0.0f && after != 0.0f) {
            ++hops;
            hopFrames.push_back(frame);
            if (after > 0.0f) ++away;
        }
        const std::size_t now = pool->childCount();
        if (now < inPool) {
            shots += static_cast<int>(inPool - now);
            shotFrames.push_back(frame);
        }
        inPool = now;
        // Bullets come home at once, so the pool never runs dry.
        for (const auto& projectile : pool->children()) {
            if (auto* bullet = projectile->getComponent<BaseBullet>()) bullet->bulletLifetime = 0.1f;
        }
    }
    ASSERT_GE(hops, 8);
    EXPECT_NEAR(shots, hops, 1) << "one shot per hop (the last may still be on its way)";
    for (std::size_t i = 0; i < shotFrames.size() && i < hopFrames.size(); ++i) {
        EXPECT_NEAR(shotFrames[i], hopFrames[i] + Frames(c.shotDelay), 1) << "hop " << i;
    }
    if (c.randomDirection) {
        EXPECT_GT(away, hops * 3 / 10) << away << " of " << hops << " hops away from the player";
        EXPECT_LT(away, hops * 7 / 10) << away << " of " << hops << " hops away from the player";
    } else {
        EXPECT_EQ(away, 0) << "every hop goes toward the player";
    }
}

INSTANTIATE_TEST_SUITE_P(Hoppers, HopShotTest,
                         ::testing::Values(HopShotCase{"HopGunner", "BulletPool", Enemy6Component::ShotDelay, true, 40.0f},
                                           HopShotCase{"HopGrenadier", "GrenadePool", Enemy12Component::GrenadeDelay,
                                                       false, 12.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A leaper that has not seen the player stands; one that is shoved along the ground stops
// again instead of sliding away on its frictionless body.
TEST_F(LeaperKindsTest, UnseenLeaperHoldsItsGround) {
    LeapingEnemy* leaper = placeLeaper("Pouncer");
    ASSERT_NE(leaper, nullptr);
    settle();
    leaper->rigidbody2D->setVelocity({3.0f, 0.0f});
    runtime->runFrames(2);
    const float at = leaper->entity().position().x;
    seconds(1.0);
    EXPECT_FALSE(leaper->IsAttacking());
    EXPECT_FLOAT_EQ(velocityX(*leaper), 0.0f);
    EXPECT_NEAR(leaper->entity().position().x, at, 0.05f);
}

}  // namespace
