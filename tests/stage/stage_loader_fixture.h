/*
 * Provides what the stage loader tests share: a builder that writes small Tiled maps as JSON, and
 * a test base that sets up assets, log capture and a runtime. A test draws terrain and adds
 * objects through MapText, then build() turns the map into text, parses it and converts it to a
 * stage definition. The order of MapText calls matters, because it decides the layer order and the
 * object ids.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/sprite_atlas.h"
#include "game/app/boot/game_components.h"
#include "game/stage/stage_loader.h"
#include "game/stage/tiled_map.h"
#include "support/log_capture.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

// Builds small Tiled maps in memory: a tileset of the world1 atlas (ids 1..), terrain rows
// drawn as text (top row first), and objects placed in world units.
class MapText {
public:
    MapText(int width, int height) : width_(width), height_(height) {
        map_ = {{"type", "map"},          {"version", "1.10"},   {"tiledversion", "1.10.2"},
                {"orientation", "orthogonal"}, {"renderorder", "right-down"}, {"infinite", false},
                {"width", width},        {"height", height},    {"tilewidth", 16},
                {"tileheight", 16},      {"layers", nlohmann::json::array()}};
        // A null flag leaves the tile with a sprite only, which makes it decoration.
        auto tile = [](int id, const char* sprite, const char* flag) {
            nlohmann::json props = {{{"name", "sprite"}, {"type", "string"}, {"value", sprite}}};
            if (flag) props.push_back({{"name", flag}, {"type", "bool"}, {"value", true}});
            return nlohmann::json{{"id", id}, {"properties", props}};
        };
        // Cell values are firstgid plus the tile's id, so id 0 is written as 1 and the ladder's id
        // 5 as 6. The ladder is spelled out by hand because it needs a second atlas property.
        map_["tilesets"] = {{{"firstgid", 1},
                             {"name", "world1"},
                             {"tilecount", 8},
                             {"tilewidth", 16},
                             {"tileheight", 16},
                             {"properties", {{{"name", "atlas"}, {"type", "string"}, {"value", "world1"}}}},
                             {"tiles",
                              {tile(0, "tile/w1/ground_top", "solid"), tile(1, "tile/w1/ground_fill", "solid"),
                               tile(2, "tile/w1/platform_mid", "oneway"), tile(3, "tile/w1/spikes", "killer"),
                               tile(4, "tile/w1/stone", nullptr),
                               {{"id", 5},
                                {"properties",
                                 {{{"name", "sprite"}, {"type", "string"}, {"value", "prop/ladder"}},
                                  {{"name", "atlas"}, {"type", "string"}, {"value", "props"}},
                                  {{"name", "ladder"}, {"type", "bool"}, {"value", true}}}}}}}}};
    }

    // '#' solid top, '=' solid fill, '-' one-way, '^' killer, 'o' decoration, 'H' ladder, ' ' empty.
    MapText& tiles(const std::vector<std::string>& rows, const std::string& name = "Terrain") {
        nlohmann::json data = nlohmann::json::array();
        for (int r = 0; r < height_; ++r) {
            for (int c = 0; c < width_; ++c) {
                // Missing rows and short rows read as blanks, so tiles({}) gives an empty layer of
                // full size.
                const char ch = r < static_cast<int>(rows.size()) && c < static_cast<int>(rows[r].size()) ? rows[r][c] : ' ';
                // The position in this string is the cell value: ' ' is 0 for empty, '#' is 1 and
                // 'H' is 6. The order must follow the tile ids above. An unknown character becomes
                // an empty cell.
                const std::string codes = " #=-^oH";
                const auto at = codes.find(ch);
                data.push_back(at == std::string::npos ? 0 : static_cast<int>(at == 6 ? 6 : at));
            }
        }
        map_["layers"].push_back({{"type", "tilelayer"}, {"id", nextLayer_++}, {"name", name}, {"width", width_},
                                  {"height", height_}, {"x", 0}, {"y", 0}, {"visible", true}, {"data", data}});
        return *this;
    }

    // A point object at world (x, y), or a rectangle standing on it when w and h are given.
    MapText& object(const std::string& cls, double x, double y, nlohmann::json properties = nlohmann::json::array(),
                    double w = 0, double h = 0, const std::string& layer = "Objects") {
        nlohmann::json& l = objectLayer(layer);
        nlohmann::json o = {{"id", nextObject_++}, {"name", ""}, {"type", cls}, {"rotation", 0}, {"visible", true}};
        if (w > 0 && h > 0) {
            // Tiled measures pixels down from the top and places a rectangle by its upper left
            // corner. On a map 10 high, a 4 by 1 zone at (14, 0) gets x (14 - 2) * 16 = 192 and y
            // (10 - 0 - 1) * 16 = 144.
            o.update({{"x", (x - w / 2) * 16}, {"y", (height_ - y - h) * 16}, {"width", w * 16}, {"height", h * 16}});
        } else {
            // Also taken when only one of w and h is given. On a map 10 high, (6.25, 3) becomes
            // pixel (100, 112).
            o.update({{"x", x * 16}, {"y", (height_ - y) * 16}, {"width", 0}, {"height", 0}, {"point", true}});
        }
        if (!properties.empty()) o["properties"] = properties;
        l["objects"].push_back(o);
        return *this;
    }

    // The markers every stage needs.
    MapText& startAndGoal(double startX = 1.5, double goalX = -1) {
        object("Start", startX, 1, nlohmann::json::array(), 0, 0, "Markers");
        // A negative goalX stands for the default, 1.5 units in from the right edge. Both markers
        // stand at y 1, the top of a single row of ground.
        return object("Goal", goalX < 0 ? width_ - 1.5 : goalX, 1, nlohmann::json::array(), 0, 0, "Markers");
    }

    // Writable, so tests can add layer types that have no helper here or spoil a single value.
    nlohmann::json& json() { return map_; }
    std::string text() const { return map_.dump(); }

    static nlohmann::json prop(const std::string& name, const std::string& type, nlohmann::json value) {
        return {{"name", name}, {"type", type}, {"value", std::move(value)}};
    }

private:
    // Finds the object layer by name or appends it on first use, so calls with the same name share
    // one layer. The reference points into the layers array and holds only until another layer is
    // added.
    nlohmann::json& objectLayer(const std::string& name) {
        for (auto& l : map_["layers"]) {
            if (l["type"] == "objectgroup" && l["name"] == name) return l;
        }
        map_["layers"].push_back({{"type", "objectgroup"}, {"id", nextLayer_++}, {"name", name},
                                  {"visible", true}, {"objects", nlohmann::json::array()}});
        return map_["layers"].back();
    }

    int width_, height_;
    // Object ids run on across layers, starting at 1. Tests rely on this when they refer to an
    // object or expect its id in a message.
    int nextLayer_ = 1, nextObject_ = 1;
    nlohmann::json map_;
};

// The built assets (atlases, templates, layers), temp data and config folders, a runtime, and
// the log's warnings and errors.
class StageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        gameDir.emplace("quillfire_stagemap", TempGameDir::Layout::OneFolder);
        UsePackagedAssets();
        // Capture begins before components are registered, so problems from that step are kept as
        // well.
        CaptureProblems(errors, &warnings);
        ResetTimeAndLayers(PhysicsLayers::EngineDefaults);
        RegisterComponents(RegisterGameComponents, RegisterStageMapComponents);
        runtime = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        // The runtime goes first, while log capture and the game folder are still in place for
        // whatever its destruction does.
        runtime.reset();
        StopCapturingLog();
        gameDir.reset();
    }

    nlohmann::json build(MapText& map, StageBuildReport* report = nullptr, bool check = false) {
        // Goes through text and the real parser, so a map that Tiled's format would not allow
        // fails here too and throws to the caller.
        return StageLoader::BuildDefinition(ParseTiledMap(map.text(), "stages/test.tmj"), "Test", report, check);
    }

    // The message of the failure of converting `map`, or "" when it converts.
    std::string failureOf(const std::string& text) {
        try {
            // Runs with the check switched on, unlike build(), where it is off by default.
            StageLoader::BuildDefinition(ParseTiledMap(text, "stages/test.tmj"), "Test", nullptr, true);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    // Optional because the folder is created in SetUp with its arguments and removed in TearDown,
    // not with the test object.
    std::optional<TempGameDir> gameDir;
    std::vector<std::string> errors, warnings;
    std::unique_ptr<engine::Runtime> runtime;
};
