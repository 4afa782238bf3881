#include <gtest/gtest.h>

#include "enemies/enemy_kinds_fixture.h"
#include "game/enemies/enemy2_component.h"

namespace {

using FootEnemyTest = EnemyKindsTest;

// The player walking into a standing enemy shoves it while they push, but once the push
// ends the enemy stands still instead of sliding on over the frictionless ground.
TEST_F(FootEnemyTest, StandingEnemyHoldsItsGroundAfterAPush) {
    auto* charger = placeKind<Enemy2Component>("Charger");
    ASSERT_NE(charger, nullptr);
    charger->attackDelay = 1000.0f;
    engine::Entity* player = build({{"name", "Soldier"},
                                    {"tag", "Player"},
                                    {"layer", "Player"},
                                    {"position", {-2.0, 0.8}},
                                    {"components",
                                     {{{"type", "RigidBody2D"}, {"fixedRotation", true}},
                                      {{"type", "BoxCollider2D"}, {"size", {0.7, 1.45}}, {"friction", 0}}}}});
    auto* body = player->getComponent<engine::RigidBody2D>();
    for (int frame = 0; frame < 60; ++frame) {
        body->setVelocity({5.5f, body->velocity().y});
        runtime->runFrames(1);
    }
    body->setVelocity({-1.0f, body->velocity().y});
    runtime->runFrames(2);
    const float pushedTo = charger->entity().position().x;
    seconds(1.0);
    EXPECT_FLOAT_EQ(velocityX(*charger), 0.0f);
    EXPECT_NEAR(charger->entity().position().x, pushedTo, 0.05f);
}

}  // namespace
