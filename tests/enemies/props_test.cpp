/*
 * Checks how breakable scenery, bombs and the training dummy react to being hit. The tests place a
 * prop, then hit it either through physics, with a trigger shot built on the spot, or by calling
 * its hit method directly. Results are read from the component's state, its colliders and its
 * animator, and from the text log the fixture keeps of effects, sounds and shakes. Frame counts
 * matter: the runtime steps 1/60 second, so a bomb's blast of 0.05 seconds spans three frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemy_test_fixture.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "game/enemies/destroy_by_bullet_component.h"
#include "game/enemies/enemy_damager_component.h"
#include "game/enemies/missile_bomb_component.h"
#include "game/enemies/training_dummy_component.h"

namespace {

class PropsTest : public EnemyTest {
protected:
    // A weightless trigger shot with the given tag overlapping `at`.
    engine::Entity* shoot(engine::Vec2 at, const char* tag = "PlayerBullet", const char* layer = "PlayerBullet") {
        // The shot gets no velocity and no gravity, so it stays where it is put and keeps
        // overlapping until the caller destroys it. Apart from the position only tag and layer
        // vary; the damage component is the same for every shot, so a different outcome comes from
        // who fired it.
        engine::Entity* shot = build({{"name", "Shot"},
                                      {"tag", tag},
                                      {"layer", layer},
                                      {"position", {at.x, at.y}},
                                      {"components",
                                       {{{"type", "RigidBody2D"}, {"gravityScale", 0}},
                                        {{"type", "CircleCollider2D"}, {"isTrigger", true}, {"radius", 0.1}},
                                        {{"type", "EnemyDamagerComponent"}, {"isCustomDamage", true}, {"customDamage", 1}}}}});
        return shot;
    }
};

TEST_F(PropsTest, ABarricadeBreaksOnceAndLetsLaterShotsThrough) {
    engine::Entity* barricade = place("Props/Barricade", "Barricade");
    ASSERT_NE(barricade, nullptr);
    auto* prop = barricade->getComponent<DestroyByBulletComponent>();
    auto* collider = barricade->getComponent<engine::Collider2D>();
    auto* animator = barricade->getComponent<engine::Animator>();
    runtime->runFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Standing");

    // Both shots exist before the next physics step, so both hits arrive together, before a
    // disabled collider could keep the second one out.
    engine::Entity* first = shoot({0, 0.6f});
    engine::Entity* second = shoot({0.2f, 0.6f});
    runtime->runFrames(2);
    EXPECT_TRUE(prop->IsDestroyed());
    EXPECT_FALSE(collider->enabled()) << "later projectiles pass through";
    EXPECT_EQ(animator->currentStateName(), "Breaking");
    EXPECT_EQ(feedback.count("sfx SfxCageDestroy at Barricade"), 1) << "two shots in one step break it once";

    // With the old shots gone, only the fresh one can meet the broken barricade. The second that
    // follows also lets "Breaking" play out into "Broken".
    runtime->destroyImmediate(first);
    runtime->destroyImmediate(second);
    shoot({0, 0.6f});
    seconds(1.0);
    EXPECT_EQ(feedback.count("sfx SfxCageDestroy at Barricade"), 1);
    EXPECT_EQ(animator->currentStateName(), "Broken");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

// Both shots overlap the barricade and carry the same damage component as a player's shot, so the
// prop has to judge by tag or layer and not by the mere presence of a damager.
TEST_F(PropsTest, OnlyPlayerShotsBreakScenery) {
    engine::Entity* barricade = place("Props/Barricade", "Barricade");
    shoot({0, 0.6f}, "EnemyBullet", "EnemyBullet");
    shoot({0.1f, 0.6f}, "Untagged", "Default");
    runtime->runFrames(3);
    EXPECT_FALSE(barricade->getComponent<DestroyByBulletComponent>()->IsDestroyed());
    EXPECT_TRUE(barricade->getComponent<engine::Collider2D>()->enabled());
}

// A bomb of `life` hits: when the fire shows and which hit sets it off.
TEST_F(PropsTest, MissileBombFireAndExplosionByLife) {
    struct Case {
        int life;
        // Entry hit - 1 is the fire's state after that hit, so the list needs explodingHit - 1
        // entries; the loop below would read past the end of a shorter one.
        std::vector<bool> fireAfterHit;  // before the explosion
        int explodingHit;                // 1-based
    };
    // The fire lights when one hit is left: with life 3 it is off after the first hit, on after
    // the second, and the third explodes. With life 1 there is no hit before the explosion, so no
    // fire is expected.
    const std::vector<Case> cases = {
        {1, {}, 1},
        {2, {true}, 2},
        {3, {false, true}, 3},
        {4, {false, false, true}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("life " + std::to_string(c.life));
        // The whole log is compared below, so entries from the previous case would fail this one.
        feedback.clear();
        engine::Entity* bomb = place("Props/MissileBomb", "Bomb");
        auto* missile = bomb->getComponent<MissileBombComponent>();
        missile->life = c.life;
        engine::Entity* fire = bomb->find("Fire");
        runtime->runFrames(1);
        EXPECT_FALSE(fire->activeSelf()) << "no fire before the first hit";
        for (int hit = 1; hit < c.explodingHit; ++hit) {
            missile->CheckLife();
            EXPECT_EQ(fire->activeSelf(), c.fireAfterHit[hit - 1]) << "after hit " << hit;
            EXPECT_FALSE(missile->IsExploded());
        }
        EXPECT_EQ(feedback.count("effect Explosion at Bomb"), 0);
        missile->CheckLife();
        EXPECT_TRUE(missile->IsExploded());
        EXPECT_EQ(feedback.texts(), (std::vector<std::string>{"effect Explosion at Bomb", "shake 0.30"}));
        // No frame has run since the explosion. Left in place, this bomb would still be blasting
        // when the next case puts its own bomb on the same spot.
        runtime->destroyImmediate(bomb);
    }
}

// The blast area is live for 0.05 seconds, then the bomb is gone; hits during the blast do
// not set off a second explosion.
TEST_F(PropsTest, MissileBombBlastsOnceForAMoment) {
    engine::Entity* bomb = place("Props/MissileBomb", "Bomb");
    auto* missile = bomb->getComponent<MissileBombComponent>();
    auto* blast = bomb->find("Blast")->getComponent<engine::Collider2D>();
    missile->life = 1;
    runtime->runFrames(1);
    EXPECT_FALSE(blast->enabled());

    // Two hits in one step on a bomb with a single life; the direct CheckLife() below adds a
    // third. Only one of them may explode it.
    shoot({0, 0.9f}, "EnemyBullet", "EnemyBullet");
    shoot({0.1f, 0.9f});
    runtime->runFrames(1);
    EXPECT_TRUE(missile->IsExploded()) << "enemy fire counts too";
    EXPECT_TRUE(blast->enabled());
    missile->CheckLife();
    // The frame of the hit plus these two make three frames, 0.05 seconds. The next two bring it
    // to five, about 0.083 seconds, which is past the end of the blast.
    runtime->runFrames(2);
    EXPECT_TRUE(bomb->activeSelf()) << "still blasting after 3 frames";
    runtime->runFrames(2);
    EXPECT_FALSE(blast->enabled());
    EXPECT_FALSE(bomb->activeSelf());
    EXPECT_EQ(feedback.count("effect Explosion at Bomb"), 1);
    EXPECT_EQ(feedback.count("shake 0.30"), 1);
}

// The blast carries the player-bullet tag: it kills the dummy beside the bomb and sets off a
// neighbouring bomb.
TEST_F(PropsTest, TheBlastHurtsEnemiesAndSetsOffOtherBombs) {
    engine::Entity* bomb = place("Props/MissileBomb", "Bomb");
    engine::Entity* neighbour = place("Props/MissileBomb", "Bomb");
    neighbour->setPosition({1.5f, 0});
    neighbour->getComponent<MissileBombComponent>()->life = 1;
    engine::Entity* dummy = place("Enemies/TrainingDummy", "Dummy");
    dummy->setPosition({-1.0f, 0});
    // Weakens the dummy beforehand so that one blast is enough to finish it.
    dummy->getComponent<TrainingDummyComponent>()->Damage(29.0f);
    runtime->runFrames(1);

    bomb->getComponent<MissileBombComponent>()->life = 1;
    bomb->getComponent<MissileBombComponent>()->CheckLife();
    // Twelve frames leave time for the chain: the first blast reaches the neighbour, whose own
    // 0.05 seconds must then pass before it is inactive.
    seconds(0.2);
    EXPECT_FALSE(dummy->activeSelf());
    EXPECT_EQ(LevelRewardManager::GetEnemyCount(), 1);
    EXPECT_TRUE(neighbour->getComponent<MissileBombComponent>()->IsExploded());
    EXPECT_FALSE(neighbour->activeSelf());
}

// The blast is timed in scaled time. Thirty frames at scale 0 are half a second on the wall clock,
// ten times the blast's length, yet the bomb stays; at scale 1 five frames are enough to end it.
TEST_F(PropsTest, PausedTimeHoldsTheBlastOpen) {
    engine::Entity* bomb = place("Props/MissileBomb", "Bomb");
    auto* missile = bomb->getComponent<MissileBombComponent>();
    missile->life = 1;
    runtime->runFrames(1);
    missile->CheckLife();
    engine::Time::setTimeScale(0.0f);
    runtime->runFrames(30);
    EXPECT_TRUE(bomb->activeSelf());
    engine::Time::setTimeScale(1.0f);
    runtime->runFrames(5);
    EXPECT_FALSE(bomb->activeSelf());
}

// The dummy from the stage: wobbles toward the player on a cycle once it has seen them.
TEST_F(PropsTest, TrainingDummyFacesThePlayerOnItsCycle) {
    engine::Entity* dummy = place("Enemies/TrainingDummy", "Dummy");
    auto* target = dummy->getComponent<TrainingDummyComponent>();
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0.
    build({{"name", "Floor"},
           {"layer", "Ground"},
           {"position", {0, -0.5}},
           {"components",
            {{{"type", "RigidBody2D"}, {"bodyType", "static"}}, {{"type", "BoxCollider2D"}, {"size", {20, 1}}}}}});
    runtime->runFrames(1);
    spawnPlayer({-2.0f, 1.0f});
    // The checks fall 1.0, 1.6 and 3.1 seconds after the player appears and bracket the cycle: no
    // wobble, then one, then two. A changed delay on the prefab can move a wobble across one of
    // these points.
    seconds(1.0);
    EXPECT_TRUE(target->IsPlayerDetected());
    EXPECT_EQ(target->Wobbles(), 0) << "the first wobble waits attackDelay";
    seconds(0.6);
    EXPECT_EQ(target->Wobbles(), 1);
    EXPECT_EQ(dummy->localScale().x, -1.0f);
    EXPECT_EQ(dummy->getComponent<engine::Animator>()->currentStateName(), "Wobble");
    seconds(1.5);
    EXPECT_EQ(target->Wobbles(), 2);
    EXPECT_TRUE(target->IsGrounded()) << "standing on the floor";
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
