// Pausing the game mid-stage: enemies, bullets in flight and a pending respawn all wait for
// the game clock, and everything goes on where it stopped once it runs again.
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/time.h"
#include "game/player/device_controls.h"
#include "tests/e2e/game_session_fixture.h"

namespace {

struct Placed {
    engine::Entity* entity;
    engine::Vec2 position;
};

std::vector<Placed> ActiveTagged(engine::Runtime& runtime, const char* tag) {
    std::vector<Placed> out;
    for (engine::Entity* e : runtime.findAllWithTag(tag)) {
        if (e->activeInHierarchy()) out.push_back({e, e->position()});
    }
    return out;
}

// Bullets in flight (blast areas and the like carry the tag too, but stand still).
std::vector<Placed> Flying(engine::Runtime& runtime, const char* tag) {
    std::vector<Placed> out;
    for (const Placed& p : ActiveTagged(runtime, tag)) {
        const auto* body = p.entity->getComponent<engine::RigidBody2D>();
        if (body && body->velocity().lengthSquared() > 1.0f) out.push_back(p);
    }
    return out;
}

void ExpectUnmoved(const std::vector<Placed>& before, const char* what) {
    for (const Placed& p : before) {
        EXPECT_TRUE(p.entity->activeInHierarchy()) << what << " " << p.entity->path();
        EXPECT_EQ(p.entity->position(), p.position) << what << " " << p.entity->path();
    }
}

TEST_F(GameSessionTest, APauseFreezesEnemiesShotsAndTheRespawn) {
    GameSession& game = Launch(1, 1, true);
    ASSERT_TRUE(game.RunUntilPlaying());
    // Play on until the soldier's shots are in the air with enemies about.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return !Flying(game.Runtime(), ConstantsManager::PlayerBulletTag).empty() &&
                   !ActiveTagged(game.Runtime(), ConstantsManager::EnemyTag).empty();
        },
        60 * FramesPerSecond));

    DeviceControls::RequestPause();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    const auto enemies = ActiveTagged(game.Runtime(), ConstantsManager::EnemyTag);
    const auto shots = Flying(game.Runtime(), ConstantsManager::PlayerBulletTag);
    const auto enemyShots = ActiveTagged(game.Runtime(), ConstantsManager::EnemyBulletTag);
    const engine::Vec2 soldierAt = Soldier()->position();
    game.StepFrames(3 * FramesPerSecond);
    ExpectUnmoved(enemies, "enemy");
    ExpectUnmoved(shots, "shot");
    ExpectUnmoved(enemyShots, "enemy shot");
    EXPECT_EQ(Soldier()->position(), soldierAt) << "the autopilot's commands change nothing while paused";

    DeviceControls::RequestPause();
    game.StepFrames(10);
    bool moved = false;
    for (const Placed& p : shots) moved = moved || !p.entity->activeInHierarchy() || p.entity->position() != p.position;
    EXPECT_TRUE(moved) << "the shots fly on";

    // A lost life: paused while the soldier waits to respawn, it stays away.
    StopAutopilot();
    ASSERT_TRUE(LoseALife());
    ASSERT_FALSE(Soldier()->activeInHierarchy());
    DeviceControls::RequestPause();
    game.StepFrames(3 * FramesPerSecond);
    EXPECT_FALSE(Soldier()->activeInHierarchy()) << "the respawn waits for the game clock";
    DeviceControls::RequestPause();
    EXPECT_TRUE(game.RunUntil([] { return Soldier()->activeInHierarchy(); }, FramesPerSecond));
}

}  // namespace
