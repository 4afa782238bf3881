// The hand-built stages of worlds 2 and 3 as the game ships them: each is handed out by the
// registry, wears its own world's tiles and backdrop, has a start, checkpoints and a goal at its
// far end, holds more enemies and prisoners than its reward row asks for, each standing on
// something, brings on every kind of the roster in its world, and grows with the campaign.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "game/app/database/database_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/enemies/enemy11_component.h"
#include "game/stage/tiled_stage_map.h"
#include "stage/shipped_stage_fixture.h"

namespace {

struct CampaignStage {
    int world;
    int stage;
    int minCheckpoints;
};

std::string Stem(int world, int stage) { return "w" + std::to_string(world) + "s" + std::to_string(stage); }

nlohmann::json MapFile(int world, int stage) {
    std::ifstream in(std::string(QUILLFIRE_TEST_SOURCE_DIR) + "/assets/stages/" + Stem(world, stage) + ".tmj");
    return nlohmann::json::parse(in);
}

class CampaignStageTest : public ShippedStageTest, public ::testing::WithParamInterface<CampaignStage> {};

TEST_P(CampaignStageTest, IsAWholeStageThatMeetsItsTargets) {
    const auto [world, stage, minCheckpoints] = GetParam();
    const std::string name = StageLoader::TemplateName(Stem(world, stage));
    EXPECT_EQ(registryTemplate(world, stage), name);

    engine::Entity* root = runtime->instantiate(name);
    ASSERT_NE(root, nullptr);
    auto* stageMap = root->getComponent<StageMapComponent>();
    ASSERT_NE(stageMap, nullptr);
    ASSERT_FALSE(stageMap->respawnPoints.empty()) << "no start";
    EXPECT_GE(stageMap->respawnPoints.size(), 1u + minCheckpoints) << "checkpoints before the hard parts";
    ASSERT_TRUE(stageMap->hasGoal);
    EXPECT_GT(stageMap->goalPosition.x, stageMap->boundsMax.x * 0.95f) << "the goal ends the stage";
    EXPECT_LT(stageMap->respawnPoints[0].x, stageMap->boundsMax.x * 0.05f) << "the start begins it";
    EXPECT_TRUE(placed(root, "Bosses/").empty());

    const LevelRewardModel row = rewardRow(world * 10 + stage);
    const auto enemies = placed(root, "Enemies/");
    const auto prisoners = placed(root, "Prisoner");
    EXPECT_GE(static_cast<int>(enemies.size()), row.EnemyCount + 3) << "room to miss a few and still earn the star";
    EXPECT_GE(static_cast<int>(prisoners.size()), row.PrisonerCount + 1);

    // Everyone stands on ground or a ledge, none in the air or inside a wall; only the flyers
    // hang in the air.
    const std::uint32_t ground = engine::Layers::mask({"Ground"});
    engine::PhysicsWorld& physics = runtime->physics();
    for (const auto* list : {&enemies, &prisoners}) {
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

// The stage is drawn with its own world's tiles and backdrop, never another world's.
TEST_P(CampaignStageTest, WearsItsWorldsTilesAndBackdrop) {
    const auto [world, stage, minCheckpoints] = GetParam();
    const nlohmann::json map = MapFile(world, stage);
    const std::string atlas = "world" + std::to_string(world);
    const std::string backdrop = "background_w" + std::to_string(world) + ":";
    const std::string tilePrefix = "tile/w" + std::to_string(world) + "/";
    int strips = 0;
    for (const auto& layer : map.at("layers")) {
        if (layer.at("type") != "imagelayer") continue;
        for (const auto& p : layer.at("properties")) {
            if (p.at("name") != "sprite") continue;
            EXPECT_EQ(p.at("value").get<std::string>().rfind(backdrop, 0), 0u) << layer.at("name") << ": " << p.at("value");
            ++strips;
        }
    }
    EXPECT_GE(strips, 4) << "a sky and three parallax strips";
    for (const auto& tileset : map.at("tilesets")) {
        std::string setAtlas;
        for (const auto& p : tileset.at("properties"))
            if (p.at("name") == "atlas") setAtlas = p.at("value");
        if (setAtlas == "props") continue;  // the ladders
        EXPECT_EQ(setAtlas, atlas);
        for (const auto& tile : tileset.at("tiles"))
            for (const auto& p : tile.at("properties"))
                if (p.at("name") == "sprite") EXPECT_EQ(p.at("value").get<std::string>().rfind(tilePrefix, 0), 0u) << p.at("value");
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, CampaignStageTest,
                         ::testing::Values(CampaignStage{2, 1, 3}, CampaignStage{2, 2, 3}, CampaignStage{2, 3, 4},
                                           CampaignStage{3, 1, 4}, CampaignStage{3, 2, 5}, CampaignStage{3, 3, 5}),
                         [](const auto& info) {
                             return "Stage" + std::to_string(info.param.world) + "_" + std::to_string(info.param.stage);
                         });

// Each world's three hand-built stages bring on all thirteen kinds between them, and each stage
// is longer and holds more enemies than the one before it, through both worlds.
TEST(CampaignStages, EachWorldMeetsTheWholeRosterAndTheStagesGrow) {
    const std::set<std::string> roster = {"Rifleman", "BurstRifleman", "Grenadier", "Gunner",    "Charger",
                                          "Bomber",   "Pouncer",       "Brute",     "Raider",    "HopGunner",
                                          "HopGrenadier", "JetTrooper", "Lurker"};
    int lastWidth = 0;
    std::size_t lastEnemies = 0;
    for (int world = 2; world <= 3; ++world) {
        std::set<std::string> kinds;
        for (int stage = 1; stage <= 3; ++stage) {
            SCOPED_TRACE(Stem(world, stage));
            const nlohmann::json map = MapFile(world, stage);
            std::size_t enemies = 0;
            for (const auto& layer : map.at("layers")) {
                if (layer.at("type") != "objectgroup") continue;
                for (const auto& o : layer.at("objects")) {
                    const std::string cls = o.at("type");
                    if (cls.rfind("Enemies/", 0) != 0) continue;
                    kinds.insert(cls.substr(8));
                    ++enemies;
                }
            }
            const int width = map.at("width");
            EXPECT_GT(width, lastWidth);
            EXPECT_GT(enemies, lastEnemies);
            lastWidth = width;
            lastEnemies = enemies;
        }
        EXPECT_EQ(kinds, roster) << "world " << world;
    }
}

}  // namespace
