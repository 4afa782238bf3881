// The player a stage is played with: the soldier unless the stage map names another template
// (a vehicle), placed by the stage host beside the stage, at the stage's start.
#include "engine/core/entity.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template_library.h"
#include "game/player/i_player_component.h"
#include "game/stage/stage_host_component.h"
#include "game/stage/tiled_stage_map.h"
#include "game/app/game_resource_component.h"
#include "game/persistence/player_data_manager.h"
#include "stage/stage_loader_fixture.h"
#include "support/new_save.h"

namespace {

using nlohmann::json;

class StagePlayerTest : public StageLoaderTest {
protected:
    // The base fixture goes first because its runtime is used below. The save and the resource
    // entity must both be there before host() runs a frame.
    void SetUp() override {
        StageLoaderTest::SetUp();
        StartWithNewPlayerData();  // the player takes up its equipped kit when it starts
        runtime->createEntity("Game Resources")->addComponent<GameResourceComponent>();
    }
    // Player data is static and would outlive the fixture, so it is reset for the next test.
    void TearDown() override {
        StageLoaderTest::TearDown();
        PlayerDataManager::ResetForTests();
    }

    // A playable 8 x 4 map with the start at x 2.5 and the goal at 6.5. An empty name leaves the
    // property out altogether, which is how the default player is tested.
    MapText stageMap(const std::string& playerTemplate) {
        MapText map(8, 4);
        map.tiles({"", "", "", "########"});
        map.startAndGoal(2.5, 6.5);
        if (!playerTemplate.empty()) {
            map.json()["properties"] = json::array({MapText::prop("playerTemplate", "string", playerTemplate)});
        }
        return map;
    }

    // The stage host of a scene whose stage is `map`.
    StageHostComponent* host(MapText& map) {
        // Registered under the name that the component's stageTemplate gives, and before the frame
        // in which the host looks for it.
        engine::TemplateLibrary::registerDefinition("Stages/TEST", build(map));
        engine::Entity* e = runtime->adopt(engine::SceneBuilder::build(
            {{"name", "Stage"}, {"components", {{{"type", "StageHostComponent"}, {"stageTemplate", "Stages/TEST"}}}}}, "test"));
        // The player is placed while this frame runs, so Player() is meaningful only afterwards.
        runtime->runFrames(1);
        return e->getComponent<StageHostComponent>();
    }
};

// mapProperty is a template path such as "Player/Chopper", while placed is the entity name it
// yields, "Chopper".
struct PlayerCase {
    const char* name;
    const char* mapProperty;  // "" for none
    const char* placed;       // the template's root name
};

void PrintTo(const PlayerCase& c, std::ostream* os) { *os << c.name; }

class StagePlayerCaseTest : public StagePlayerTest, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(StagePlayerCaseTest, TheHostPlacesThePlayerTheMapNames) {
    MapText map = stageMap(GetParam().mapProperty);
    StageHostComponent* stage = host(map);
    engine::Entity* player = stage->Player();
    ASSERT_NE(player, nullptr);
    // Errors collected by the fixture fail the test even when a player was placed.
    for (const auto& e : errors) ADD_FAILURE() << e;
    EXPECT_EQ(player->name(), GetParam().placed);
    EXPECT_EQ(player->parent(), nullptr) << "beside the stage, not inside it";
    // Looked up by interface, so the soldier and the vehicles pass the same check.
    EXPECT_NE(player->getComponent<IPlayerComponent>(), nullptr);
    EXPECT_NEAR(player->position().x, 2.5f, 1e-3f) << "at the stage's start";
}

INSTANTIATE_TEST_SUITE_P(Players, StagePlayerCaseTest,
                         ::testing::Values(PlayerCase{"TheSoldierByDefault", "", "Soldier"},
                                           PlayerCase{"TheChopper", "Player/Chopper", "Chopper"},
                                           PlayerCase{"TheSubmarine", "Player/Submarine", "Submarine"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No host is needed: the missing template is already reported when the map is loaded. The message
// gives the file and the property but no layer or object, because playerTemplate belongs to the
// map as a whole.
TEST_F(StagePlayerTest, AMapNamingAMissingPlayerTemplateFailsNamingIt) {
    const std::string message = failureOf(stageMap("Player/Hovercraft").text());
    EXPECT_NE(message.find("stages/test.tmj: \"playerTemplate\": template 'Player/Hovercraft' is missing"), std::string::npos)
        << message;
}

}  // namespace
