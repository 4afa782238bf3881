/*
 * Finds content errors in the stage maps and in the campaign's stage records, and returns them as
 * a list instead of stopping at the first. For the maps it loads, converts and builds each file,
 * then runs the checks that subsystems registered through AddBuiltStageCheck, so those must be
 * registered before CheckStages runs. For the records it compares the template a record names with
 * the one its world and stage numbers lead to.
 */
#include "game/stage/stage_content_check.h"

#include <algorithm>
#include <map>

#include "engine/platform/log.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene_builder.h"
#include "game/stage/stage_loader.h"
#include "game/stage/tiled_map.h"

using nlohmann::json;

namespace {
std::vector<std::pair<std::string, BuiltStageCheck>>& builtStageChecks() {
    // A function-local static is built on first use, so registering a check does not depend on the
    // initialisation order of source files.
    static std::vector<std::pair<std::string, BuiltStageCheck>> checks;
    return checks;
}
}  // namespace

void AddBuiltStageCheck(const std::string& owner, BuiltStageCheck check) {
    auto& checks = builtStageChecks();
    for (auto& [name, existing] : checks) {
        if (name == owner) {
            // Replaced in place, so the owner keeps its position in the order of checks.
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
        // Caught per file, so a broken map yields one problem and the next maps are still checked.
        try {
            StageBuildReport report;
            const TiledMap map = LoadTiledMap(file.string(), display);
            // TemplateName turns "w2s1" into "Stages/W2S1"; dropping the seven characters of
            // "Stages/" leaves "W2S1". The final true makes the converter build placed objects one
            // by one, so an error names its object.
            const json def = StageLoader::BuildDefinition(map, StageLoader::TemplateName(file.stem().string()).substr(7), &report, true);
            for (const auto& tileset : map.tilesets) {
                for (const auto& [id, tile] : tileset.tiles) {
                    if (!engine::SpriteAtlasLibrary::find(tile.atlas, tile.sprite)) {
                        problems.push_back({display, "tileset '" + tileset.name + "' tile " + std::to_string(id) +
                                                         ": sprite '" + tile.sprite + "' not in atlas '" + tile.atlas + "'"});
                    }
                }
            }
            // The whole stage is built as well, because the registered checks look at entities and
            // not at the definition.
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
            // An error may already start with the file. For "stages/w2s1.tmj: " the path's 15
            // characters plus 2 are cut, so the file is not named twice.
            if (message.rfind(display + ": ", 0) == 0) message = message.substr(display.size() + 2);
            problems.push_back({display, message});
        }
    }
    return problems;
}

namespace {
std::string StageName(int world, int stage) { return "world " + std::to_string(world) + " stage " + std::to_string(stage); }

std::string OwnTemplate(int world, int stage) {
    return StageLoader::TemplateName("w" + std::to_string(world) + "s" + std::to_string(stage));
}
}  // namespace

std::vector<ContentProblem> CheckWorldStageRecords(const std::vector<WorldStageResource>& records,
                                                   const std::set<std::string>& mapTemplates, int worlds,
                                                   int stagesPerWorld, const std::string& file) {
    std::vector<ContentProblem> problems;
    for (int w = 1; w <= worlds; ++w) {
        for (int s = 1; s <= stagesPerWorld; ++s) {
            // The first record for the pair decides; duplicates after it and records beyond the
            // campaign's range are not looked at.
            auto it = std::find_if(records.begin(), records.end(),
                                   [&](const WorldStageResource& r) { return r.World == w && r.Stage == s; });
            if (it == records.end()) {
                problems.push_back({file, "no stage record for " + StageName(w, s)});
                continue;
            }
            const std::string own = OwnTemplate(w, s);
            const std::string& named = it->StageTemplate.name;
            if (named != own) {
                std::string whose;
                // Searches for the campaign stage that owns the named template, to say whose map
                // was handed out. No owner leaves the text empty, which is reported as "not its
                // map".
                for (int ow = 1; ow <= worlds && whose.empty(); ++ow)
                    for (int os = 1; os <= stagesPerWorld && whose.empty(); ++os)
                        if (OwnTemplate(ow, os) == named) whose = StageName(ow, os);
                problems.push_back({file, StageName(w, s) + " hands out '" + named + "', " +
                                              (whose.empty() ? "not its map" : "the map of " + whose) + "; its map is '" +
                                              own + "'"});
            } else if (!mapTemplates.count(own)) {
                problems.push_back({file, StageName(w, s) + ": no map for '" + own + "' (stages/w" + std::to_string(w) +
                                              "s" + std::to_string(s) + ".tmj)"});
            }
        }
    }
    return problems;
}

std::set<std::string> StageMapTemplates() {
    std::set<std::string> names;
    for (const auto& file : StageLoader::StageFiles()) names.insert(StageLoader::TemplateName(file.stem().string()));
    return names;
}
