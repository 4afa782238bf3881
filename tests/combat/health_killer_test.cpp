/*
 * Checks how a hazard hurts the player: a contact reaches PlayerKillerComponent, which costs a
 * health point, and the loss of the last point costs a life. The first test lets the physics
 * deliver the contacts over several seconds; the other two hand a made-up Contact2D straight to a
 * handler. Health, lives and immortality sit in static managers shared by all rounds, so the tests
 * that loop over cases reset them at the start of each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_reset.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/player_killer_component.h"
#include "health_test_fixture.h"

namespace {

// Counts the contacts with the player that the engine delivers to the killer's entity.
class PlayerContactCounter : public engine::Component {
public:
    // Enter and stay count alike, for triggers and solid bodies, because the killer's extra
    // behaviour is expected on each of them and is compared with this total.
    void onTriggerEnter(const engine::Contact2D& c) override { note(c); }
    void onTriggerStay(const engine::Contact2D& c) override { note(c); }
    void onCollisionEnter(const engine::Contact2D& c) override { note(c); }
    void onCollisionStay(const engine::Contact2D& c) override { note(c); }
    int contacts = 0;

private:
    void note(const engine::Contact2D& c) {
        if (c.other && c.other->compareTag(ConstantsManager::PlayerTag)) ++contacts;
    }
};

class PlayerKillerTest : public HealthTest {
protected:
    // The soldier with a body; weightless ones stay where they are put.
    FakePlayerComponent* addBodyPlayer(engine::Vec2 at, float gravity) {
        FakePlayerComponent* player = addPlayer(at);
        auto* body = player->entity().addComponent<engine::RigidBody2D>();
        body->setGravityScale(gravity);
        // Keeps the box upright, so a soldier resting on a solid hazard cannot tip off it.
        body->fixedRotation = true;
        player->entity().addComponent<engine::BoxCollider2D>();  // 1 x 1
        return player;
    }

    // A hazard: a static trigger box, or a solid one that the player rests against.
    engine::Entity* addHazard(engine::Vec2 at, bool isTrigger) {
        engine::Entity* hazard = runtime->createEntity("Spikes");
        hazard->setTag(ConstantsManager::KillerTag);
        hazard->setPosition(at);
        hazard->addComponent<engine::RigidBody2D>()->setBodyType(engine::BodyType::Static);
        hazard->addComponent<engine::BoxCollider2D>()->setTrigger(isTrigger);  // 1 x 1
        killer = hazard->addComponent<PlayerKillerComponent>();
        // The callback writes to the fixture, so the killer may not run it after the fixture is
        // gone.
        killer->SetOnPlayerEnter([this] { ++afterHits; });
        counter = hazard->addComponent<PlayerContactCounter>();
        return hazard;
    }

    // Both point into the hazard added last; another addHazard replaces them, and destroying that
    // hazard leaves them dangling.
    PlayerKillerComponent* killer = nullptr;
    PlayerContactCounter* counter = nullptr;
    int afterHits = 0;
};

TEST_F(PlayerKillerTest, StandingInAHazardCostsAPointEveryTwoSecondsUntilALifeGoes) {
    for (bool isTrigger : {true, false}) {
        SCOPED_TRACE(isTrigger ? "trigger" : "solid");
        PlayerManager::ClearPlayerComponents();
        PlayerManager::SetIsImmortal(false);
        HealthManager::ResetHealth();
        ResetGameForTests();
        afterHits = 0;
        // The player stands inside a trigger hazard, or on top of a solid one.
        const engine::Vec2 start = isTrigger ? engine::Vec2{0, 0} : engine::Vec2{0, 1.0f};
        FakePlayerComponent* player = addBodyPlayer(start, isTrigger ? 0.0f : 1.0f);
        RespawnPointComponent* point = addRespawnPoint({start});
        advance(0.6);  // the stage-start appearance
        ASSERT_TRUE(player->entity().activeSelf());
        // Added only after the appearance is over, so the first hit falls at a known time.
        engine::Entity* hazard = addHazard({0, 0}, isTrigger);

        // Seen from the hazard's arrival: the first point goes at once, 1.9 seconds later health
        // is still 2, at 2.2 it is 1, and by 4.3 the last point has gone too.
        advance(0.1);
        EXPECT_EQ(HealthManager::GetHealth(), 2);
        advance(1.8);
        EXPECT_EQ(HealthManager::GetHealth(), 2);
        advance(0.3);
        EXPECT_EQ(HealthManager::GetHealth(), 1);
        advance(2.1);
        // The last point: a life is lost at once and the player is hidden to respawn.
        EXPECT_EQ(LivesManager::GetLife(), 2);
        EXPECT_EQ(HealthManager::GetHealth(), 3);
        EXPECT_FALSE(player->entity().activeSelf());

        // Rules out an empty match of zero with zero in the next check. Contacts come in steadily,
        // also during the two seconds in which no health is lost.
        EXPECT_GT(counter->contacts, 60);
        EXPECT_EQ(afterHits, counter->contacts);  // every contact runs the extra behaviour
        runtime->destroy(hazard);
        runtime->destroy(&player->entity());
        runtime->destroy(&point->entity());
        // One more frame lets the destruction take effect before the next round builds in the same
        // place.
        advance(1.0 / 60.0);
    }
}

TEST_F(PlayerKillerTest, OnlyAPlayerWithItsInputSideIsHurt) {
    struct Case {
        const char* name;
        const char* tag;
        bool withInput;
        int health;
        int afterHits;
    };
    // Tag and input are both needed: the second case has only the tag, the third only the input,
    // the fourth neither, and just the first is hurt.
    const std::vector<Case> cases = {
        {"the soldier", ConstantsManager::PlayerTag, true, 2, 1},
        {"a Player-tagged part without input", ConstantsManager::PlayerTag, false, 3, 0},
        {"an enemy", ConstantsManager::EnemyTag, true, 3, 0},
        {"an untagged prop", "Untagged", false, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerManager::ClearPlayerComponents();
        PlayerManager::SetIsImmortal(false);
        HealthManager::ResetHealth();
        afterHits = 0;
        // No time passes in this loop, so the hazards and soldiers of earlier rounds can remain
        // without producing contacts of their own.
        addHazard({0, 0}, true);
        FakePlayerComponent* soldier = addPlayer();  // the registered character
        // The toucher is a separate entity from the registered soldier, so the hit has to be
        // passed on to the character for the health and immortality checks to hold.
        engine::Entity* toucher = runtime->createEntity(c.name);
        toucher->setTag(c.tag);
        if (c.withInput) toucher->addComponent<NoOpPlayerInput>();

        engine::Contact2D contact;
        contact.other = toucher;
        contact.isTrigger = true;
        killer->onTriggerEnter(contact);

        EXPECT_EQ(HealthManager::GetHealth(), c.health);
        EXPECT_EQ(afterHits, c.afterHits);
        // A hit starts immortality once, and a refused touch must not start it.
        EXPECT_EQ(soldier->immortalStarts, c.health == 2 ? 1 : 0);
    }
}

TEST_F(PlayerKillerTest, AHitOnAPartOfTheCharacterReachesItsId) {
    FakePlayerComponent* soldier = addPlayer();
    addHazard({0, 0}, true);
    // The feet carry the tag but no input of their own. A lone part like that is refused in the
    // test above, so here the input has to be found on the parent.
    engine::Entity* feet = runtime->createEntity("Feet", &soldier->entity());
    feet->setTag(ConstantsManager::PlayerTag);

    engine::Contact2D contact;
    contact.other = feet;
    // A stay without an enter before it must hurt as well, and here it arrives through the
    // solid-contact handler.
    killer->onCollisionStay(contact);
    EXPECT_EQ(HealthManager::GetHealth(), 2);
}

}  // namespace
