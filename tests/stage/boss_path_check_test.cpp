// The content check of the second boss's path in a stage: its four points, and no leg of it
// through anything that kills.
#include <filesystem>
#include <fstream>

#include "engine/platform/paths.h"
#include "engine/scene/template_library.h"
#include "game/stage/stage_content_check.h"
#include "stage/stage_loader_fixture.h"

namespace {

using nlohmann::json;

struct PathCase {
    const char* name;
    json bossProperties;
    std::vector<std::tuple<const char*, double, double, double, double>> hazards;  // class, x, y, w, h
    std::string problem;  // "" for none
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class BossPathCheckTest : public StageLoaderTest, public ::testing::WithParamInterface<PathCase> {
protected:
    // A stage folder holding just this map, the built assets beside it.
    void useStage(const std::string& text) {
        namespace fs = std::filesystem;
        const fs::path assets = gameDir->root() / "assets";
        fs::create_directories(assets / "stages");
        for (const char* dir : {"art", "templates", "animators"}) {
            fs::create_directory_symlink(fs::path(QUILLFIRE_TEST_ASSETS_DIR) / dir, assets / dir);
        }
        fs::copy_file(fs::path(QUILLFIRE_TEST_ASSETS_DIR) / "physics_layers.json", assets / "physics_layers.json");
        std::ofstream(assets / "stages" / "w9s5.tmj") << text;
        engine::Paths::setAssetsPath(assets.string());
        engine::TemplateLibrary::clear();
        StageLoader::RegisterStages();
    }
};

// The shipped boss stands with its path's top right corner at (30, 10): the path runs down
// 4.5 to a bottom leg at 5.5 from x 30 to 22, up the left side and back along the top; its
// parts reach about a unit from the path.
TEST_P(BossPathCheckTest, NamesAPathThatCannotBeFlown) {
    MapText map(40, 16);
    map.tiles({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "########################################"});
    map.object("Start", 1.5, 1, json::array(), 0, 0, "Markers");
    map.object("Bosses/Boss2", 30, 10, GetParam().bossProperties, 0, 0, "Bosses");
    for (const auto& [cls, x, y, w, h] : GetParam().hazards) map.object(cls, x, y, json::array(), w, h, "Hazards");
    useStage(map.text());

    const auto problems = CheckStages();
    if (GetParam().problem.empty()) {
        for (const auto& p : problems) ADD_FAILURE() << p.file << ": " << p.message;
        return;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "stages/w9s5.tmj");
    EXPECT_NE(problems[0].message.find(GetParam().problem), std::string::npos) << problems[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BossPathCheckTest,
    ::testing::Values(
        PathCase{"AClearPathPasses", json::array(), {{"KillZone", 25, 1, 6, 2}, {"Spikes", 12.5, 1, 0, 0}}, ""},
        PathCase{"FewerThanFourPoints",
                 json::array({MapText::prop("EnemyBoss2Component.points", "string", "[\"Path/P0\", \"Path/P1\", \"Path/P2\"]")}),
                 {},
                 "boss 'Bosses/Boss2': its path has 3 points, it needs 4"},
        PathCase{"AKillZoneUnderTheBottomLeg", json::array(), {{"KillZone", 26, 1, 4, 3.8}},
                 "its path from (30.0, 5.5) to (22.0, 5.5) runs through the killer 'KillZone'"},
        PathCase{"SpikesBesideTheRightSide", json::array(), {{"Spikes", 31.0, 7, 0, 0}},
                 "its path from (30.0, 10.0) to (30.0, 5.5) runs through the killer 'Spikes'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
