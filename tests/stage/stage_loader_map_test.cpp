// Reading stage maps: the formats accepted, and bad maps reported with file, layer and object.
#include <functional>

#include "stage/stage_loader_fixture.h"

using nlohmann::json;

namespace {

// The smallest map the loader accepts: 8 x 4 tiles with ground along the bottom row, plus a Start
// and a Goal. Each bad case spoils one copy of it. The cases rely on its layout: "Terrain" holds
// 32 tiles, layers[1] is "Markers" with Start as object 1 and Goal as object 2, and layers[2] is
// "Objects", so the first object a case adds is reported as object 3.
MapText baseMap() {
    MapText map(8, 4);
    map.tiles({"", "", "", "########"});
    map.startAndGoal();
    return map;
}

// Returns a reference into the map itself, so what a case writes through it ends up in the map's
// text. An unknown name throws, which stops a mistyped layer from leaving the map unspoiled.
json& layerNamed(json& map, const std::string& name) {
    for (auto& l : map["layers"]) {
        if (l["name"] == name) return l;
    }
    throw std::runtime_error("no layer " + name);
}

// One way to spoil the base map. The label becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct BadMapCase {
    const char* label;
    std::function<void(MapText&)> spoil;
    std::vector<std::string> mentions;  // every one must be in the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadMapCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadMapCase& c, std::ostream* os) { *os << c.label; }

class BadMapTest : public StageLoaderTest, public ::testing::WithParamInterface<BadMapCase> {};

// An empty message from failureOf means that the map loaded, so the test stops there instead of
// failing again on each search. Only fragments are compared, which leaves the rest of the wording
// free to change.
TEST_P(BadMapTest, IsReportedWithItsPlace) {
    MapText map = baseMap();
    GetParam().spoil(map);
    const std::string message = failureOf(map.text());
    ASSERT_FALSE(message.empty()) << "the map was accepted";
    EXPECT_NE(message.find("stages/test.tmj"), std::string::npos) << message;
    for (const auto& m : GetParam().mentions) EXPECT_NE(message.find(m), std::string::npos) << message;
}

// Wrapped in an array because an object's properties are a list, even when there is just one.
json checkpointIndex(int i) { return json::array({MapText::prop("respawnIndex", "int", i)}); }

// Tile positions in the expected messages follow from the width of 8: data[25] is column 25 % 8 =
// 1 of row 25 / 8 = 3, so cell (1, 3), and data[2] is cell (2, 0). Erasing one of the 32 tiles
// gives the "holds 31 tiles" message. Versions are not ordered as decimals: 1.11 is too new
// although 1.8 to 1.10 are read.
INSTANTIATE_TEST_SUITE_P(
    Maps, BadMapTest,
    ::testing::Values(
        BadMapCase{"OldFormat", [](MapText& m) { m.json()["version"] = "1.7"; }, {"format version 1.7"}},
        BadMapCase{"NewerFormat", [](MapText& m) { m.json()["version"] = "1.11"; }, {"format version 1.11"}},
        BadMapCase{"Infinite", [](MapText& m) { m.json()["infinite"] = true; }, {"infinite"}},
        BadMapCase{"Isometric", [](MapText& m) { m.json()["orientation"] = "isometric"; }, {"orthogonal"}},
        BadMapCase{"BigTiles", [](MapText& m) { m.json()["tilewidth"] = 32; }, {"16 x 16"}},
        BadMapCase{"NotAMap", [](MapText& m) { m.json()["type"] = "tileset"; }, {"not a Tiled map"}},
        BadMapCase{"Base64Tiles",
                   [](MapText& m) {
                       // Encoding and data change together, so the layer looks as Tiled writes it
                       // in base64 and is refused for its encoding.
                       auto& l = layerNamed(m.json(), "Terrain");
                       l["encoding"] = "base64";
                       l["data"] = "AAAA";
                   },
                   {"layer 'Terrain'", "CSV"}},
        BadMapCase{"ShortTileData", [](MapText& m) { layerNamed(m.json(), "Terrain")["data"].erase(0); },
                   {"layer 'Terrain'", "holds 31 tiles, expected 32"}},
        BadMapCase{"FlippedTile", [](MapText& m) { layerNamed(m.json(), "Terrain")["data"][25] = 0x80000001u; },
                   {"layer 'Terrain' cell (1, 3)", "flipped"}},
        BadMapCase{"UnknownTile", [](MapText& m) { layerNamed(m.json(), "Terrain")["data"][2] = 99; },
                   {"layer 'Terrain' cell (2, 0)", "tile id 99"}},
        BadMapCase{"ExternalTileset",
                   [](MapText& m) { m.json()["tilesets"][0] = {{"firstgid", 1}, {"source", "world1.tsj"}}; },
                   {"world1.tsj", "embed"}},
        BadMapCase{"TileWithoutSprite",
                   [](MapText& m) { m.json()["tilesets"][0]["tiles"][0]["properties"].erase(0); },
                   {"tileset 'world1' tile 0", "sprite"}},
        BadMapCase{"ObjectWithoutClass", [](MapText& m) { m.object("", 2, 1); },
                   {"layer 'Objects' object 3", "no class"}},
        BadMapCase{"PropertyOfWrongType",
                   [](MapText& m) { m.object("Spring", 2, 1, json::array({MapText::prop("Spring.x", "int", "two")})); },
                   {"layer 'Objects' object 3", "does not fit"}},
        BadMapCase{"PropertyWithoutComponent",
                   [](MapText& m) { m.object("Spring", 2, 1, json::array({MapText::prop("speed", "float", 2.0)})); },
                   {"object 3", "'speed'", "Component.field"}},
        BadMapCase{"OverrideOfMissingComponent",
                   [](MapText& m) {
                       // The name has the right Component.field form, so the refusal has to come
                       // from looking into the Spring template.
                       m.object("Spring", 2, 1, json::array({MapText::prop("EnemyComponent.moveSpeed", "float", 2.0)}));
                   },
                   {"object 3", "template 'Spring' has no component EnemyComponent"}},
        BadMapCase{"OverrideOfUnknownField",
                   [](MapText& m) {
                       // Here the component exists and only the field name is wrong, one step
                       // further than the case above.
                       m.object("Spring", 2, 1, json::array({MapText::prop("BoxCollider2D.sise", "string", "[1, 1]")}));
                   },
                   {"layer 'Objects' object 3", "sise"}},
        BadMapCase{"NoStart", [](MapText& m) { m.json()["layers"][1]["objects"].erase(0); }, {"no \"Start\""}},
        BadMapCase{"TwoStarts", [](MapText& m) { m.object("Start", 3, 1); }, {"object 3", "second \"Start\""}},
        BadMapCase{"NoGoal", [](MapText& m) { m.json()["layers"][1]["objects"].erase(1); }, {"no \"Goal\""}},
        BadMapCase{"CheckpointWithoutIndex", [](MapText& m) { m.object("Checkpoint", 3, 1); },
                   {"object 3", "respawnIndex"}},
        BadMapCase{"CheckpointIndexZero", [](MapText& m) { m.object("Checkpoint", 3, 1, checkpointIndex(0)); },
                   {"object 3", "1 or more"}},
        BadMapCase{"SharedCheckpointIndex",
                   [](MapText& m) {
                       // Each checkpoint is valid alone. They become objects 3 and 4, and the
                       // later one is blamed for the clash.
                       m.object("Checkpoint", 3, 1, checkpointIndex(1));
                       m.object("Checkpoint", 5, 1, checkpointIndex(1));
                   },
                   {"object 4", "already has respawnIndex 1"}},
        BadMapCase{"CheckpointIndexGap",
                   [](MapText& m) {
                       // Both indices are in range and distinct, so the gap is the only fault. The
                       // message names the absent index 2, as no single object is wrong.
                       m.object("Checkpoint", 3, 1, checkpointIndex(1));
                       m.object("Checkpoint", 5, 1, checkpointIndex(3));
                   },
                   {"respawnIndex 2 is missing"}},
        BadMapCase{"KillZoneAsPoint", [](MapText& m) { m.object("KillZone", 3, 0); }, {"object 3", "rectangle"}},
        BadMapCase{"TemplateNameOutsideTemplates", [](MapText& m) { m.object("../secrets", 3, 1); },
                   {"object 3", "not a template name"}},
        BadMapCase{"ReferenceToMissingObject",
                   [](MapText& m) {
                       // The map's objects are 1, 2 and this new one, 3, so a reference to 77
                       // leads nowhere.
                       m.object("Spring", 2, 1, json::array({MapText::prop("BoxCollider2D.offset", "object", 77)}));
                   },
                   {"object 3", "missing object"}},
        BadMapCase{"MarkerFarOutside", [](MapText& m) { m.json()["layers"][1]["objects"][0]["x"] = 1e308; },
                   {"layer 'Markers' object 1", "\"x\" is 1e+308", "out of range"}},
        BadMapCase{"HugeRectangle",
                   [](MapText& m) {
                       // Added with a size first, since a KillZone without one is refused as a
                       // point before its width could matter. It is the only object in layers[2],
                       // hence index 0.
                       m.object("KillZone", 3, 0, json::array(), 1, 1);
                       m.json()["layers"][2]["objects"][0]["width"] = 1e300;
                   },
                   {"object 3", "\"width\"", "out of range"}},
        BadMapCase{"HugeRotation", [](MapText& m) { m.json()["layers"][1]["objects"][1]["rotation"] = -1e200; },
                   {"object 2", "\"rotation\"", "out of range"}},
        BadMapCase{"HugeLayerOffset", [](MapText& m) { layerNamed(m.json(), "Markers")["offsetx"] = 5e6; },
                   {"layer 'Markers'", "\"offsetx\"", "out of range"}},
        BadMapCase{"HugeFloatOverride",
                   [](MapText& m) { m.object("Spring", 2, 1, json::array({MapText::prop("Spring.force", "float", 1e308)})); },
                   {"object 3 property 'Spring.force'", "out of range"}},
        BadMapCase{"WholeNumberPastInt32",
                   [](MapText& m) {
                       // 1099511627777 is 2^40 + 1, which would become a valid index 1 if cut to
                       // 32 bits. MapWidthPastInt32 works the same way: 4294967304 is 2^32 + 8 and
                       // would shrink to 8, the base map's real width. Both must be refused before
                       // any narrowing.
                       m.object("Checkpoint", 3, 1, json::array({MapText::prop("respawnIndex", "int", 1099511627777LL)}));
                   },
                   {"object 3 property 'respawnIndex'", "out of range for a whole number"}},
        BadMapCase{"MapWidthPastInt32", [](MapText& m) { m.json()["width"] = 4294967304ull; },
                   {"\"width\" is 4294967304", "out of range"}}),
    [](const ::testing::TestParamInfo<BadMapCase>& info) { return std::string(info.param.label); });

// The text breaks off inside the object, so there is no layer or object to name and the file alone
// gives the place.
TEST_F(StageLoaderTest, NotJsonIsReportedWithTheFile) {
    const std::string message = failureOf("{ \"type\": \"map\", ");
    EXPECT_NE(message.find("stages/test.tmj: not valid JSON"), std::string::npos) << message;
}

TEST_F(StageLoaderTest, AcceptsTheFormatsTiledWritesSinceVersionOneEight) {
    struct Case {
        // Held as JSON rather than a string so that the last case can give the version as the
        // number 1.9.
        json version;
        const char* classKey;
    };
    for (const Case& c : {Case{"1.8", "type"}, Case{"1.9", "class"}, Case{"1.10", "type"}, Case{1.9, "class"}}) {
        SCOPED_TRACE(c.version.dump());
        MapText map = baseMap();
        map.json()["version"] = c.version;
        for (auto& l : map.json()["layers"]) {
            for (auto& o : l.value("objects", json::array())) (void)o;
            // Tile layers have no objects. Indexing them below without this check would insert a
            // null "objects" entry into the layer.
            if (!l.contains("objects")) continue;
            for (auto& o : l["objects"]) {
                // The class is copied out before its key is erased. When classKey is "type" the
                // same key is simply put back.
                const std::string cls = o["type"];
                o.erase("type");
                o[c.classKey] = cls;
            }
        }
        // Parsing is checked by itself first, to show that the class was read from the right key;
        // the full load after it must then report no failure.
        const TiledMap parsed = ParseTiledMap(map.text(), "stages/test.tmj");
        EXPECT_EQ(parsed.layers.at(1).objects.at(0).className, "Start");
        EXPECT_EQ(failureOf(map.text()), "");
    }
}

TEST_F(StageLoaderTest, ReadsTypedPropertiesAndRejectsMismatches) {
    TiledProperties props = {{"speed", {"float", 2.5}}, {"count", {"int", 3}}, {"on", {"bool", true}},
                             {"name", {"string", "x"}}};
    EXPECT_DOUBLE_EQ(TiledNumber(props, "speed", 0, "here"), 2.5);
    EXPECT_DOUBLE_EQ(TiledNumber(props, "count", 0, "here"), 3);  // an int reads as a number
    // The fallback is for absent properties only. One that is present with the wrong type throws,
    // as the last two checks show.
    EXPECT_DOUBLE_EQ(TiledNumber(props, "absent", 7, "here"), 7);
    EXPECT_TRUE(TiledBool(props, "on", false, "here"));
    EXPECT_EQ(TiledString(props, "name", "", "here"), "x");
    EXPECT_THROW(TiledBool(props, "speed", false, "here"), TiledMapError);
    EXPECT_THROW(TiledString(props, "count", "", "here"), TiledMapError);
}

}  // namespace
