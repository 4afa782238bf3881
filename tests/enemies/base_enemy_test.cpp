/*
 * Puts a BaseEnemy kind that only counts through health and death, killer zones, detection, the
 * attack cycle, facing, the ground test and missing parts. The tests build entities from JSON, lay
 * bullets, players or zones over the enemy, run frames so that the contacts are handled, then read
 * the enemy's state and counters. Damage, ForceAttack and FacePlayer are also called directly and
 * checked without running a frame. Kills add up in LevelRewardManager and effects in the feedback
 * log under the entity's name, so a test that spawns several enemies in turn has to clear both
 * between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemy_test_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_damager_component.h"
#include "game/enemies/player_detector.h"

namespace {

// An enemy kind that only counts: how often its idle routine and its attack cycle started.
// The attack cycle runs every frame until it is stopped, so each start is one running cycle.
class CountingEnemy : public BaseEnemy {
public:
    // Nothing in this class sets the counters back, so they run on through death, reactivation and
    // Reset: the tests compare totals over the enemy's whole existence.
    int moves = 0;
    int attacks = 0;
    int attackFrames = 0;
    int deathChecks = 0;
    // Counts the call before handing on to the real check, so a check on an enemy that is already
    // dead counts too. Without the call to the base no enemy here would die of its hits.
    void CheckEnemyHp() override {
        ++deathChecks;
        BaseEnemy::CheckEnemyHp();
    }

protected:
    engine::Routine Move() override {
        ++moves;
        // The wait outlasts any test, so the idle routine does not end by itself and a second
        // start would show up as a second move.
        co_await engine::WaitSeconds{1e9};
    }
    engine::Routine NonStopAttackCoroutine() override {
        ++attacks;
        for (;;) {
            ++attackFrames;
            // Giving up the frame here is what keeps the endless loop from hanging the test; it
            // also makes attackFrames grow by one per frame for each running cycle.
            co_await engine::NextFrame{};
        }
    }
};

class BaseEnemyTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The JSON in spawnEnemy names the kind by this string, so it has to be registered before
        // the first enemy is built.
        engine::ComponentRegistry::add<CountingEnemy>("CountingEnemy");
    }

    // A grounded-looking enemy: tagged "Enemy", a body, a collider, a feet point and a
    // detection zone two units wide around it.
    CountingEnemy* spawnEnemy(engine::Vec2 at, float hp = 3.0f, const char* bodyType = "kinematic") {
        // The default kinematic body is not pulled down by gravity, so the enemy stays where it is
        // put. The zone's box is 4 by 2 around the enemy's centre: for an enemy at x 0 it spans x
        // -2 to 2 and y -1 to 1. Feet and Zone are looked up by name, so renaming a child means
        // changing the matching property too.
        engine::Entity* e = build(
            {{"name", "Grunt"},
             {"tag", "Enemy"},
             {"layer", "Enemy"},
             {"position", {at.x, at.y}},
             {"components",
              {{{"type", "RigidBody2D"}, {"bodyType", bodyType}},
               {{"type", "BoxCollider2D"}, {"size", {1.0, 1.0}}},
               {{"type", "CountingEnemy"},
                {"enemyHp", hp},
                {"groundChecker", "Feet"},
                {"groundCheckerDistance", 0.2},
                {"groundLayerMask", {"Ground"}},
                {"playerDetector", "Zone"}}}},
             {"children",
              {{{"name", "Feet"}, {"position", {0.0, -0.5}}},
               {{"name", "Zone"},
                {"layer", "Trigger"},
                {"components",
                 {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {4.0, 2.0}}},
                  {{"type", "PlayerDetector"}}}}}}}});
        return e->getComponent<CountingEnemy>();
    }

    // A weightless projectile tagged "PlayerBullet" overlapping `at`.
    engine::Entity* spawnBullet(engine::Vec2 at, float damage, bool withDamager = true) {
        engine::Entity* b = build({{"name", "Shot"},
                                   {"tag", "PlayerBullet"},
                                   {"layer", "PlayerBullet"},
                                   {"position", {at.x, at.y}},
                                   {"components",
                                    {{{"type", "RigidBody2D"}, {"gravityScale", 0}},
                                     {{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.1}}}}});
        // The damager is added after the entity is built but before a frame runs, so it is in
        // place when the contact is handled. Its damage is a whole number: a fraction passed in is
        // cut off, 2.9 becoming 2.
        if (withDamager) {
            auto* damager = b->addComponent<EnemyDamagerComponent>();
            damager->isCustomDamage = true;
            damager->customDamage = static_cast<int>(damage);
        }
        return b;
    }
};

// The kill threshold: health is a float, the check is "0 or less", every hit splats.
TEST_F(BaseEnemyTest, HitsAroundTheKillThreshold) {
    struct Case {
        float hp;
        std::vector<float> hits;
        float healthLeft;
        bool dead;
    };
    // The 2.999 hit leaves 0.001, which is above zero and so alive, and is ten times the tolerance
    // used below, so health rounded to zero would fail. The two quarters add up to 0.5 exactly in
    // binary, so that enemy lands on zero without a rounding error. A blow of 5 on 3 leaves -2:
    // health is not clamped. A hit of 0 still splats.
    const std::vector<Case> cases = {
        {3.0f, {2.0f}, 1.0f, false},
        {3.0f, {3.0f}, 0.0f, true},
        {3.0f, {2.999f}, 0.001f, false},
        {3.0f, {5.0f}, -2.0f, true},
        {3.0f, {1.0f, 1.0f, 1.0f}, 0.0f, true},
        {0.5f, {0.25f, 0.25f}, 0.0f, true},
        {10.0f, {0.0f}, 10.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hp " + std::to_string(c.hp) + ", " + std::to_string(c.hits.size()) + " hits");
        // Every case spawns an enemy named Grunt, so kills and effects left from the case before
        // would be added to this one's counts.
        LevelRewardManager::ResetRewards();
        feedback.clear();
        CountingEnemy* enemy = spawnEnemy({0, 0}, c.hp);
        for (float hit : c.hits) enemy->Damage(hit);
        EXPECT_NEAR(enemy->GetEnemyHp(), c.healthLeft, 1e-4);
        EXPECT_EQ(enemy->entity().activeSelf(), !c.dead);
        EXPECT_EQ(feedback.count("effect BloodSplat at Grunt"), static_cast<int>(c.hits.size())) << "one splat per hit";
        EXPECT_EQ(feedback.count("sfx SfxBloodSplat at Grunt"), c.dead ? 1 : 0);
        EXPECT_EQ(LevelRewardManager::GetEnemyCount(), c.dead ? 1 : 0);
        // Equal counts show that each Damage call runs the overridable check exactly once, lethal
        // or not.
        EXPECT_EQ(enemy->deathChecks, static_cast<int>(c.hits.size())) << "the kind's own death check runs";
        runtime->destroyImmediate(&enemy->entity());
    }
}

// A dead enemy counts once however many lethal blows follow, until it is reset.
TEST_F(BaseEnemyTest, DiesOncePerLifeAndAgainAfterReset) {
    CountingEnemy* enemy = spawnEnemy({0, 0}, 2.0f);
    enemy->Damage(2.0f);
    enemy->Damage(2.0f);
    // The check is also called by itself, since health is still at or below zero and a check that
    // looked at health alone would count a second kill.
    enemy->CheckEnemyHp();
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    EXPECT_EQ(feedback.count("sfx SfxBloodSplat at Grunt"), 1);

    // Reset brings back the health the enemy was built with, 2 here, and lets the next death
    // count. The test activates the entity itself afterwards. The kill total is not touched by
    // Reset, so the second death takes it to 2.
    enemy->Reset();
    EXPECT_FLOAT_EQ(enemy->GetEnemyHp(), 2.0f);
    enemy->entity().setActive(true);
    enemy->ForceAttack();
    enemy->Damage(2.0f);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 2);
    EXPECT_FALSE(enemy->entity().activeSelf());
}

// Two lethal shots in the same physics step, and a killer zone under the dying enemy.
TEST_F(BaseEnemyTest, SimultaneousLethalContactsCountOneKill) {
    // Each bullet alone takes 5 from a health of 2, and the spikes cover the same spot, so three
    // separate causes of death meet in the first steps.
    CountingEnemy* enemy = spawnEnemy({0, 0}, 2.0f);
    build({{"name", "Spikes"},
           {"tag", "Killer"},
           {"layer", "Killer"},
           {"components",
            {{{"type", "RigidBody2D"}, {"bodyType", "static"}},
             {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1.0, 1.0}}}}}});
    spawnBullet({0.1f, 0}, 5);
    spawnBullet({-0.1f, 0}, 5);
    runtime->runFrames(2);
    EXPECT_FALSE(enemy->entity().activeSelf());
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    EXPECT_EQ(feedback.count("sfx SfxBloodSplat at Grunt"), 1);
}

TEST_F(BaseEnemyTest, AKillerZoneKillsWithoutASplatAndCountsAKill) {
    // The body must be dynamic here so that the enemy falls. Its underside starts at y 1.5 and the
    // pit's top is at -0.5, a drop of 2 units, which two seconds leave ample time for.
    CountingEnemy* enemy = spawnEnemy({0, 2}, 50.0f, "dynamic");
    build({{"name", "Pit"},
           {"tag", "Killer"},
           {"layer", "Killer"},
           {"position", {0, -1}},
           {"components",
            {{{"type", "RigidBody2D"}, {"bodyType", "static"}},
             {{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {4.0, 1.0}}}}}});
    seconds(2.0);
    EXPECT_FALSE(enemy->entity().activeSelf());
    // The zone takes the health of 50 to zero or below instead of only switching the enemy off, so
    // health and active state agree after this death as well.
    EXPECT_LE(enemy->GetEnemyHp(), 0.0f);
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    EXPECT_EQ(feedback.count("effect BloodSplat at Grunt"), 0);
    EXPECT_EQ(feedback.count("sfx SfxBloodSplat at Grunt"), 1);
}

TEST_F(BaseEnemyTest, PlayerBulletsHurtByTheirDamagerAndOthersNot) {
    CountingEnemy* enemy = spawnEnemy({0, 0}, 10.0f);
    spawnBullet({0, 0}, 4);
    runtime->runFrames(2);
    EXPECT_FLOAT_EQ(enemy->GetEnemyHp(), 6.0f);

    // The enemy's health stays at 6 from the first bullet, 10 less 4, so any damage by this one or
    // the next would show against the same figure.
    engine::Entity* stray = spawnBullet({0.2f, 0}, 4, false);
    runtime->runFrames(2);
    EXPECT_FLOAT_EQ(enemy->GetEnemyHp(), 6.0f) << "a player bullet without a damager does nothing";
    EXPECT_TRUE(logged(errors, "no EnemyDamagerComponent")) << "and is reported";
    runtime->destroyImmediate(stray);

    engine::Entity* rock = spawnBullet({-0.2f, 0}, 4);
    // The tag is changed before the next frame runs, so the contact is handled with the new tag
    // although the bullet carries a working damager.
    rock->setTag("Untagged");
    runtime->runFrames(2);
    EXPECT_FLOAT_EQ(enemy->GetEnemyHp(), 6.0f) << "only the player-bullet tag damages";
    EXPECT_TRUE(enemy->entity().activeSelf());
}

TEST_F(BaseEnemyTest, IdleStartsOnceInTheEnemysLife) {
    CountingEnemy* enemy = spawnEnemy({0, 0});
    runtime->runFrames(1);
    EXPECT_EQ(enemy->moves, 1);
    enemy->entity().setActive(false);
    // Switching the entity off and on is the moment at which a start tied to activation would run
    // the idle routine a second time.
    enemy->entity().setActive(true);
    runtime->runFrames(2);
    EXPECT_EQ(enemy->moves, 1);
    EXPECT_EQ(enemy->attacks, 0);
}

// The zone reports the player's id; the attack starts on the first sighting only and goes on
// after the player has left.
TEST_F(BaseEnemyTest, DetectionStartsOneAttackThatOutlastsThePlayersPresence) {
    CountingEnemy* enemy = spawnEnemy({0, 0});
    engine::Entity* player = spawnPlayer({10, 0}, "Rival");
    runtime->runFrames(2);
    EXPECT_FALSE(enemy->IsPlayerDetected());
    EXPECT_EQ(enemy->GetPlayerId(), "LocalPlayerId") << "before any sighting the local player is the target";

    struct Step {
        float playerX;
        bool detected;
    };
    // The player goes in and out of the zone twice, from alternate sides: 1 and -1 lie within its
    // reach of 2, 10 and -10 far outside. Leaving clears the detected flag but not the id, so
    // Rival stays the target at every step.
    const std::vector<Step> steps = {{1.0f, true}, {10.0f, false}, {-1.0f, true}, {-10.0f, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE("player at " + std::to_string(step.playerX));
        player->setPosition({step.playerX, 0});
        runtime->runFrames(2);
        EXPECT_EQ(enemy->IsPlayerDetected(), step.detected);
        EXPECT_EQ(enemy->GetPlayerId(), "Rival");
        EXPECT_TRUE(enemy->IsNonStopAttack());
        EXPECT_EQ(enemy->attacks, 1);
    }
}

TEST_F(BaseEnemyTest, TheZoneIgnoresWhatIsNotAPlayerWithAnId) {
    CountingEnemy* enemy = spawnEnemy({0, 0});
    engine::Entity* player = spawnPlayer({10, 0});
    // The tag is taken away while the player is still outside, so that the zone never meets it as
    // a player.
    player->setTag("Untagged");
    player->setPosition({0.5f, 0});
    runtime->runFrames(2);
    EXPECT_FALSE(enemy->IsPlayerDetected());

    engine::Entity* nameless = build({{"name", "Decoy"},
                                      {"tag", "Player"},
                                      {"layer", "Player"},
                                      {"position", {-0.5, 0}},
                                      {"components",
                                       {{{"type", "RigidBody2D"}, {"gravityScale", 0}},
                                        {{"type", "BoxCollider2D"}, {"size", {0.5, 1.0}}}}}});
    runtime->runFrames(2);
    EXPECT_FALSE(enemy->IsPlayerDetected()) << "a player-tagged entity without input has no id to report";
    EXPECT_TRUE(logged(warnings, "Decoy has no player input"));
    EXPECT_EQ(enemy->attacks, 0);
    (void)nameless;
}

TEST_F(BaseEnemyTest, AZoneWithoutHandlersReportsNothing) {
    engine::Entity* zone = build({{"name", "LoneZone"},
                                  {"components",
                                   {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2.0, 2.0}}},
                                    {{"type", "PlayerDetector"}}}}});
    spawnPlayer({0, 0});
    EXPECT_NO_THROW(runtime->runFrames(2));
    EXPECT_TRUE(errors.empty());
    (void)zone;
}

TEST_F(BaseEnemyTest, ForcedAttackStartsAtOnceAndKeepsTheTarget) {
    CountingEnemy* enemy = spawnEnemy({0, 0});
    runtime->runFrames(1);
    enemy->ForceAttack();
    // No frame has run since ForceAttack, so the cycle's first stretch, up to its first wait, runs
    // inside the call itself.
    EXPECT_EQ(enemy->attacks, 1);
    EXPECT_TRUE(enemy->IsPlayerDetected());
    EXPECT_TRUE(enemy->IsNonStopAttack());
    EXPECT_EQ(enemy->GetPlayerId(), "LocalPlayerId");

    // A later sighting does not start a second cycle.
    spawnPlayer({0.5f, 0}, "Rival");
    runtime->runFrames(2);
    EXPECT_EQ(enemy->attacks, 1);
    // The running cycle is left alone, but the target is not fixed: the sighting replaces the
    // default id with that of the player seen.
    EXPECT_EQ(enemy->GetPlayerId(), "Rival");
}

TEST_F(BaseEnemyTest, DeathStopsTheAttackCycle) {
    CountingEnemy* enemy = spawnEnemy({0, 0}, 1.0f);
    enemy->ForceAttack();
    enemy->Damage(1.0f);
    EXPECT_EQ(enemy->attacks, 1);
    EXPECT_TRUE(enemy->IsNonStopAttack()) << "set once, kept across death";
    // Taken after the lethal blow and before any frame, so that a cycle still alive would push the
    // count up during the five frames below.
    const int framesAtDeath = enemy->attackFrames;
    runtime->runFrames(5);
    EXPECT_EQ(enemy->attackFrames, framesAtDeath) << "a dead enemy's cycle has ended";
}

TEST_F(BaseEnemyTest, FacingFollowsThePlayersSide) {
    struct Case {
        float playerX;  // the enemy stands at x 2
        float scaleX;
    };
    // A player at the enemy's own x counts as being on the right: only an x below 2 gives a scale
    // of -1, so 1.99 turns it left and 2.0 does not.
    const std::vector<Case> cases = {{-3.0f, -1.0f}, {1.99f, -1.0f}, {2.0f, 1.0f}, {5.0f, 1.0f}};
    CountingEnemy* enemy = spawnEnemy({2, 0});
    // Fifty units up, the player stays clear of the detection zone, and the height shows that only
    // x decides the side.
    engine::Entity* player = spawnPlayer({0, 50});
    for (const auto& c : cases) {
        SCOPED_TRACE("player at x " + std::to_string(c.playerX));
        // Starts each case facing the wrong way, so a FacePlayer that did nothing would fail.
        enemy->entity().setLocalScale({-c.scaleX, 1.0f});
        player->setPosition({c.playerX, 50});
        enemy->FacePlayer();
        EXPECT_EQ(enemy->entity().localScale().x, c.scaleX);
        EXPECT_EQ(enemy->entity().localScale().y, 1.0f);
    }
}

TEST_F(BaseEnemyTest, FacingAnAbsentPlayerKeepsTheCurrentSide) {
    CountingEnemy* enemy = spawnEnemy({0, 0});
    enemy->entity().setLocalScale({-1.0f, 1.0f});
    EXPECT_NO_THROW(enemy->FacePlayer());
    EXPECT_EQ(enemy->entity().localScale().x, -1.0f);
}

TEST_F(BaseEnemyTest, GroundTestUsesTheFeetPointRadiusAndLayers) {
    struct Case {
        const char* groundLayer;
        float groundTop;  // top of a wide ground slab; the feet are at y -0.5
        bool grounded;
    };
    const std::vector<Case> cases = {
        {"Ground", -0.6f, true},    // 0.1 below the feet, inside the 0.2 radius
        {"Ground", -0.8f, false},   // 0.3 below: out of reach
        {"Default", -0.6f, false},  // in reach but not a ground layer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.groundLayer) + " top at " + std::to_string(c.groundTop));
        CountingEnemy* enemy = spawnEnemy({0, 0});
        // The position is the slab's centre and the slab is 1 high, hence the half unit taken off:
        // a top at -0.6 puts the centre at -1.1.
        engine::Entity* slab = build({{"name", "Slab"},
                                      {"layer", c.groundLayer},
                                      {"position", {0.0, c.groundTop - 0.5}},
                                      {"components",
                                       {{{"type", "RigidBody2D"}, {"bodyType", "static"}},
                                        {{"type", "BoxCollider2D"}, {"size", {10.0, 1.0}}}}}});
        runtime->runFrames(1);
        EXPECT_EQ(enemy->IsGrounded(), c.grounded);
        // Both go before the next case, since a slab left behind could ground the next enemy and
        // spoil the cases that expect no ground.
        runtime->destroyImmediate(slab);
        runtime->destroyImmediate(&enemy->entity());
    }
}

TEST_F(BaseEnemyTest, MissingPartsAreReportedByName) {
    build({{"name", "Broken"},
           {"components", {{{"type", "CountingEnemy"}, {"groundChecker", "Toes"}, {"playerDetector", "Eyes"}}}}});
    // Both messages are expected before any frame has run, so the names are resolved while the
    // entity is being built. The first missing part does not keep the second from being reported.
    EXPECT_TRUE(logged(errors, "no entity \"Toes\" for groundChecker"));
    EXPECT_TRUE(logged(errors, "no entity \"Eyes\" for playerDetector"));
    // The enemy stays in the scene without its feet point and detector, and its updates have to
    // cope with both being absent.
    EXPECT_NO_THROW(runtime->runFrames(2));
}

}  // namespace
