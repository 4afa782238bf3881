// The five stages of world 1, as the game ships them: each is handed out by the registry, has a
// start and a goal (or, on the boss's stage, the boss at its far end), and holds more enemies and
// prisoners than its reward row asks for, each standing on something.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/app/database/database_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/enemies/enemy11_component.h"
#include "game/stage/tiled_stage_map.h"
#include "stage/shipped_stage_fixture.h"

namespace {

struct WorldOneStage {
    int stage;
    int minCheckpoints;
    const char* boss;  // the boss placed in the stage (the runner that chases, or the one fought), or nullptr
    bool hasGoal;
};

class WorldOneStageTest : public ShippedStageTest, public ::testing::WithParamInterface<WorldOneStage> {};

TEST_P(WorldOneStageTest, IsAWholeStageThatMeetsItsTargets) {
    const int stage = GetParam().stage;
    const std::string name = "Stages/W1S" + std::to_string(stage);
    EXPECT_EQ(registryTemplate(1, stage), name);

    engine::Entity* root = runtime->instantiate(name);
    ASSERT_NE(root, nullptr);
    auto* stageMap = root->getComponent<StageMapComponent>();
    ASSERT_NE(stageMap, nullptr);
    ASSERT_FALSE(stageMap->respawnPoints.empty()) << "no start";
    EXPECT_GE(stageMap->respawnPoints.size(), 1u + GetParam().minCheckpoints) << "checkpoints before the hard parts";
    ASSERT_EQ(stageMap->hasGoal, GetParam().hasGoal);
    if (GetParam().hasGoal) {
        EXPECT_GT(stageMap->goalPosition.x, stageMap->boundsMax.x * 0.9f) << "the goal ends the stage";
    }
    EXPECT_LT(stageMap->respawnPoints[0].x, stageMap->boundsMax.x * 0.1f) << "the start begins it";

    const auto bosses = placed(root, "Bosses/");
    if (GetParam().boss) {
        ASSERT_EQ(bosses.size(), 1u);
        EXPECT_EQ(bosses[0]->name(), GetParam().boss);
    } else {
        EXPECT_TRUE(bosses.empty());
    }
    if (!GetParam().hasGoal) {
        ASSERT_EQ(bosses.size(), 1u) << "a stage without a goal is won by killing its boss";
        EXPECT_GT(bosses[0]->position().x, stageMap->boundsMax.x * 0.9f) << "the boss ends the stage";
        EXPECT_GT(bosses[0]->position().x, stageMap->respawnPoints.back().x) << "the last checkpoint comes before him";
    }

    const LevelRewardModel row = rewardRow(10 + stage);
    const auto enemies = placed(root, "Enemies/");
    const auto prisoners = placed(root, "Prisoner");
    // A boss who is fought counts as one of the kills.
    const int fought = GetParam().hasGoal ? 0 : 1;
    EXPECT_GE(static_cast<int>(enemies.size()) + fought, row.EnemyCount + 3) << "room to miss a few and still earn the star";
    EXPECT_GE(static_cast<int>(prisoners.size()), row.PrisonerCount + 1);

    // Everyone stands on ground or a ledge (a ledge is a one-sided edge at its top), none in the
    // air or inside a wall; only the flyers hang in the air.
    const std::uint32_t ground = engine::Layers::mask({"Ground"});
    engine::PhysicsWorld& physics = runtime->physics();
    const std::vector<engine::Entity*> foughtBoss = GetParam().hasGoal ? std::vector<engine::Entity*>{} : bosses;
    for (const auto* list : {&enemies, &prisoners, &foughtBoss}) {
        for (engine::Entity* e : *list) {
            const engine::Vec2 feet = e->position();
            const bool flies = e->getComponent<Enemy11Component>() != nullptr;
            EXPECT_TRUE(flies || !physics.overlapCircle(feet + engine::Vec2{0, -0.05f}, 0.15f, ground).empty())
                << e->name() << " at " << feet.x << ", " << feet.y << " stands on nothing";
            EXPECT_TRUE(physics.overlapCircle(feet + engine::Vec2{0, 0.5f}, 0.2f, ground).empty())
                << e->name() << " at " << feet.x << ", " << feet.y << " is inside the terrain";
        }
    }
}

// A fall into a pit ends on its floor inside its kill zone, where the zone goes on hurting;
// a bottomless pit would hurt once and let the soldier fall for ever. Boxes are dropped over
// every column of every pit; those over a bridge stay on it.
TEST_P(WorldOneStageTest, EveryPitHoldsWhatFallsInInsideItsKillZone) {
    engine::Entity* root = runtime->instantiate("Stages/W1S" + std::to_string(GetParam().stage));
    ASSERT_NE(root, nullptr);
    const auto zones = placed(root, "KillZone");
    ASSERT_FALSE(zones.empty());
    runtime->physics().setGravity({0, -20.0f});
    std::vector<std::pair<engine::Entity*, std::vector<engine::Entity*>>> drops;
    for (engine::Entity* zone : zones) {
        const float width = zone->getComponent<engine::BoxCollider2D>()->size.x;
        std::vector<engine::Entity*> boxes;
        for (float dx = 0.5f; dx < width; dx += 1.0f) {
            engine::Entity* box = runtime->createEntity("Falling");
            box->setPosition({zone->position().x - width / 2 + dx, zone->position().y + 3.0f});
            auto* body = box->addComponent<engine::RigidBody2D>();
            body->fixedRotation = true;
            auto* shape = box->addComponent<engine::BoxCollider2D>();
            shape->size = {0.6f, 0.6f};
            shape->rebuild();
            boxes.push_back(box);
        }
        drops.emplace_back(zone, std::move(boxes));
    }
    runtime->runFrames(120);
    for (const auto& [zone, boxes] : drops) {
        const engine::Vec2 size = zone->getComponent<engine::BoxCollider2D>()->size, centre = zone->position();
        const float top = centre.y + size.y / 2, bottom = centre.y - size.y / 2;
        for (engine::Entity* box : boxes) {
            const engine::Vec2 at = box->position();
            EXPECT_GT(at.y, bottom) << "the pit at " << at.x << " has no floor";
            const bool onBridge = at.y > top + 0.5f;
            if (!onBridge) EXPECT_LT(at.y, top) << "the pit at " << at.x << " holds the fall above its kill zone";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, WorldOneStageTest,
                         ::testing::Values(WorldOneStage{1, 3, nullptr, true}, WorldOneStage{2, 3, nullptr, true},
                                           WorldOneStage{3, 3, nullptr, true},
                                           WorldOneStage{4, 3, "Bosses/Boss1Chase", true},
                                           WorldOneStage{5, 3, "Bosses/Boss1", false}),
                         [](const auto& info) { return "Stage1_" + std::to_string(info.param.stage); });

}  // namespace
