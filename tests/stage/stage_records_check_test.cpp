// The content check of the registry's campaign stages: each world and stage hands out the map
// named after it, and that map exists; a record playing another stage's map is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/stage/stage_content_check.h"

namespace {

std::vector<WorldStageResource> Records(const std::vector<std::tuple<int, int, std::string>>& rows) {
    std::vector<WorldStageResource> records;
    for (const auto& [world, stage, name] : rows) records.push_back({world, stage, {name}});
    return records;
}

std::vector<std::string> Messages(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> messages;
    for (const auto& p : problems) {
        EXPECT_EQ(p.file, "registry.json");
        messages.push_back(p.message);
    }
    return messages;
}

TEST(StageRecordsCheck, EachStageHandsOutItsOwnMap) {
    const std::set<std::string> maps = {"Stages/W1S1", "Stages/W1S2", "Stages/W2S1", "Stages/W2S2"};
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, std::string>> records;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {"every stage its own map",
         {{1, 1, "Stages/W1S1"}, {1, 2, "Stages/W1S2"}, {2, 1, "Stages/W2S1"}, {2, 2, "Stages/W2S2"}},
         {}},
        {"a later stage plays the first stage's map",
         {{1, 1, "Stages/W1S1"}, {1, 2, "Stages/W1S2"}, {2, 1, "Stages/W1S1"}, {2, 2, "Stages/W2S2"}},
         {"world 2 stage 1 hands out 'Stages/W1S1', the map of world 1 stage 1; its map is 'Stages/W2S1'"}},
        {"two stages swapped",
         {{1, 1, "Stages/W1S2"}, {1, 2, "Stages/W1S1"}, {2, 1, "Stages/W2S1"}, {2, 2, "Stages/W2S2"}},
         {"world 1 stage 1 hands out 'Stages/W1S2', the map of world 1 stage 2; its map is 'Stages/W1S1'",
          "world 1 stage 2 hands out 'Stages/W1S1', the map of world 1 stage 1; its map is 'Stages/W1S2'"}},
        {"a template that is no stage's map",
         {{1, 1, "Stages/W1S1"}, {1, 2, "Stages/TUTORIAL"}, {2, 1, "Stages/W2S1"}, {2, 2, "Stages/W2S2"}},
         {"world 1 stage 2 hands out 'Stages/TUTORIAL', not its map; its map is 'Stages/W1S2'"}},
        {"a stage without a record",
         {{1, 1, "Stages/W1S1"}, {1, 2, "Stages/W1S2"}, {2, 1, "Stages/W2S1"}},
         {"no stage record for world 2 stage 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Messages(CheckWorldStageRecords(Records(c.records), maps, 2, 2, "registry.json")), c.problems);
    }
    EXPECT_EQ(Messages(CheckWorldStageRecords(Records({{1, 1, "Stages/W1S1"}}), {}, 1, 1, "registry.json")),
              std::vector<std::string>{"world 1 stage 1: no map for 'Stages/W1S1' (stages/w1s1.tmj)"});
}

// The shipped registry names every campaign stage's own map. Whether each map is there is the
// content check's part (a stage still being built has none yet).
TEST(StageRecordsCheck, TheShippedRegistryNamesEveryStagesOwnMap) {
    std::ifstream in(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/registry.json");
    const nlohmann::json registry = nlohmann::json::parse(in);
    std::vector<WorldStageResource> records;
    std::set<std::string> named;
    for (const auto& entry : registry.at("worldStageResources")) {
        records.push_back({entry.at("World"), entry.at("Stage"), {entry.at("StageTemplate")}});
        named.insert(entry.at("StageTemplate").get<std::string>());
    }
    // Every record's own map counted as present: only the naming is checked here.
    EXPECT_EQ(Messages(CheckWorldStageRecords(records, named, 3, 5, "registry.json")), std::vector<std::string>{});
}

}  // namespace
