#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/stage/tiled_map.h"

// Turns stage maps (assets/stages/<name>.tmj) into stage templates "Stages/<NAME>" that
// Runtime::instantiate builds and the resource registry hands out.
//
// A stage template is one root entity with a StageMapComponent and one child per map layer:
// - tile layers draw through a TilemapRenderer per atlas; solid tiles merge into a few boxes on
//   one static "Ground" body, one-way tiles into one-sided ledges, ladder tiles into trigger
//   columns on "Ladder", killer tiles into "KillZone" instances;
// - image layers become parallax strips or the camera-following backdrop;
// - object layers place templates named by each object's class, with "Component.field"
//   properties as field overrides; "Start" and "Checkpoint" give the respawn positions.
// - a map needs a "Goal" unless it has a boss, or is an arena (the map property "arena" true).

struct StageBuildReport {
    // Objects whose class has no template yet: "layer 'Enemies' object 12: Enemies/Rifleman".
    std::vector<std::string> placeholders;
    std::vector<std::string> placeholderClasses;
};

class StageLoader {
public:
    // The template name of a map file stem: "w1s1" -> "Stages/W1S1".
    static std::string TemplateName(const std::string& fileStem);

    // The entity definition of a stage. Throws TiledMapError naming the file, layer and object.
    // With `checkObjects` every placed object is also built on its own, so a bad override is
    // reported against its object rather than the whole stage.
    static nlohmann::json BuildDefinition(const TiledMap& map, const std::string& stageName,
                                          StageBuildReport* report = nullptr, bool checkObjects = false);

    // Registers a template for every map under <assets>/stages. Maps are read when their stage
    // is first built, so a bad map fails the stage that uses it, with its message.
    static void RegisterStages();

    // The stage maps under <assets>/stages, in name order.
    static std::vector<std::filesystem::path> StageFiles();
};
