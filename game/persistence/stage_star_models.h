#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The best star result of each stage, kept as JSON under the StageStar key of the player data.
struct StageStarModel {
    int32_t World = 0;
    int32_t Stage = 0;
    int32_t Stars = 0;  // best result, 0 to 3
    bool operator==(const StageStarModel&) const = default;
};

struct StageStarListModel {
    std::vector<StageStarModel> StageStarModels;
    StageStarListModel() = default;
    explicit StageStarListModel(std::vector<StageStarModel> models) : StageStarModels(std::move(models)) {}

    // {"StageStarModels":[{"World":1,"Stage":1,"Stars":0},...]} with no white space.
    std::string ToJson() const;
    // Ignores unknown fields and leaves missing ones at 0 (a missing list is empty); text that
    // is not JSON, or a field of the wrong type, throws std::invalid_argument.
    static StageStarListModel FromJson(std::string_view json);
    bool operator==(const StageStarListModel&) const = default;
};
