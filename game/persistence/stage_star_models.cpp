/*
 * Turns the list of stage results into JSON text and back, using the same field names both ways.
 */
#include "game/persistence/stage_star_models.h"

#include "game/persistence/json_record.h"

std::string StageStarListModel::ToJson() const {
    JsonRecord::Json array = JsonRecord::Json::array();
    for (const auto& model : StageStarModels) {
        JsonRecord::Json entry = JsonRecord::Json::object();
        entry["World"] = model.World;
        entry["Stage"] = model.Stage;
        entry["Stars"] = model.Stars;
        array.push_back(std::move(entry));
    }
    JsonRecord::Json root = JsonRecord::Json::object();
    root["StageStarModels"] = std::move(array);
    return JsonRecord::Dump(root);
}

StageStarListModel StageStarListModel::FromJson(std::string_view json) {
    constexpr const char* kRecord = "StageStarListModel";
    auto root = JsonRecord::ParseObject(json, kRecord);
    StageStarListModel list;
    JsonRecord::ReadObjectArray(root, "StageStarModels", kRecord, [&](const JsonRecord::Json& element) {
        // Made anew for each element, so a missing field stays 0 instead of keeping the last
        // entry's value: {"World":2,"Stage":3} gives Stars 0.
        StageStarModel model;
        // These names must match the ones ToJson writes; a mismatch counts as a missing field and
        // loads as 0 without an error.
        JsonRecord::ReadInt(element, "World", model.World, "StageStarModel");
        JsonRecord::ReadInt(element, "Stage", model.Stage, "StageStarModel");
        JsonRecord::ReadInt(element, "Stars", model.Stars, "StageStarModel");
        list.StageStarModels.push_back(model);
    });
    return list;
}
