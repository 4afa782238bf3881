#include "game/stage/stage_content_check.h"

#include <map>

#include "engine/platform/log.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene_builder.h"
#include "game/stage/stage_loader.h"
#include "game/stage/tiled_map.h"

using nlohmann::json;

namespace {
std::vector<std::pair<std::string, BuiltStageCheck>>& builtStageChecks() {
    static std::vector<std::pair<std::string, BuiltStageCheck>> checks;
    return checks;
}
}  // namespace

void AddBuiltStageCheck(const std::string& owner, BuiltStageCheck check) {
    auto& checks = builtStageChecks();
    for (auto& [name, existing] : checks) {
        if (name == owner) {
            existing = std::move(check);
            return;
        }
    }
    checks.emplace_back(owner, std::move(check));
}

std::vector<ContentProblem> CheckStages() {
    std::vector<ContentProblem> problems;
    const auto files = StageLoader::StageFiles();
    if (files.empty()) problems.push_back({"stages", "no stage maps (*.tmj)"});
    for (const auto& file : files) {
        const std::string display = "stages/" + file.filename().string();
        try {
            StageBuildReport report;
            const TiledMap map = LoadTiledMap(file.string(), display);
            const json def = StageLoader::BuildDefinition(map, StageLoader::TemplateName(file.stem().string()).substr(7), &report, true);
            for (const auto& tileset : map.tilesets) {
                for (const auto& [id, tile] : tileset.tiles) {
                    if (!engine::SpriteAtlasLibrary::find(tile.atlas, tile.sprite)) {
                        problems.push_back({display, "tileset '" + tileset.name + "' tile " + std::to_string(id) +
                                                         ": sprite '" + tile.sprite + "' not in atlas '" + tile.atlas + "'"});
                    }
                }
            }
            const auto built = engine::SceneBuilder::build(def, display);
            for (const auto& [owner, check] : builtStageChecks()) {
                for (auto& message : check(*built)) problems.push_back({display, std::move(message)});
            }
            if (!report.placeholders.empty()) {
                std::map<std::string, int> counts;
                for (const auto& cls : report.placeholderClasses) ++counts[cls];
                std::string list;
                for (const auto& [cls, n] : counts) list += (list.empty() ? "" : ", ") + cls + " x" + std::to_string(n);
                engine::Log::warning(display + ": " + std::to_string(report.placeholders.size()) +
                                     " objects wait for their templates: " + list);
            }
        } catch (const std::exception& e) {
            std::string message = e.what();
            if (message.rfind(display + ": ", 0) == 0) message = message.substr(display.size() + 2);
            problems.push_back({display, message});
        }
    }
    return problems;
}
