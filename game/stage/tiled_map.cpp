/*
 * Reads a map's JSON text into a TiledMap and rejects whatever the stage code does not support, so
 * a returned map has passed every check here. LoadTiledMap reads the file and hands its text to
 * ParseTiledMap, which checks the header, then the tilesets, then the layers; that order matters
 * because tile cells are looked up in the tilesets already read. Each reader passes down a "where"
 * text that grows with file, layer, object and property, and every failure ends in one
 * TiledMapError starting with it. The typed property getters at the end serve both this reader and
 * callers.
 */
#include "game/stage/tiled_map.h"

#include <climits>
#include <cmath>

#include "engine/platform/bounded_json.h"
#include "engine/platform/atomic_file.h"

namespace {

// 32 MiB, passed to the file read as its limit, so a larger file is refused before any parsing.
constexpr std::size_t kMaxMapBytes = 32u << 20;
constexpr int kMaxMapTiles = 4096;  // per side; a stage is a few hundred tiles wide
// Bounds the recursion of readLayer through nested groups.
constexpr int kMaxGroupDepth = 8;
// The top four bits of a cell value, where Tiled stores flips and rotations; the tile id proper
// lies below them.
constexpr std::uint32_t kFlipBits = 0xF0000000u;

// Coordinates, sizes and numeric properties: finite and as bounded as any number in content.
constexpr double kMaxNumber = engine::FieldReader::MaxNumber;

// Being noreturn lets callers such as versionText and findTyped end on this call without a return
// value.
[[noreturn]] void fail(const std::string& where, const std::string& message) {
    throw TiledMapError(where + ": " + message);
}

// The value must already be known to be an integer. Unsigned values are compared as unsigned,
// because one above the signed 64-bit range would turn negative in the second path and could slip
// through. 2147483647 fits, 2147483648 does not.
bool fitsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
    const long long n = v.get<long long>();
    return n >= INT_MIN && n <= INT_MAX;
}

// Going through a whole number keeps the decimals that std::to_string prints for a double out of
// the message.
std::string outOfRange() {
    const std::string bound = std::to_string(static_cast<long long>(kMaxNumber));
    return "out of range (numbers in a map lie within -" + bound + " and " + bound + ")";
}

// Returns a reference into j, so the result is valid only while j lives unchanged. The is_object
// test also turns a list or plain value into a readable error instead of a JSON library exception.
const nlohmann::json& member(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) fail(where, std::string("missing \"") + key + "\"");
    return j.at(key);
}

// A value written as 16.0 is refused: JSON keeps it as a floating-point number, not an integer.
int intMember(const nlohmann::json& j, const char* key, const std::string& where) {
    const auto& v = member(j, key, where);
    if (!v.is_number_integer()) fail(where, std::string("\"") + key + "\" must be a whole number, got " + v.dump());
    if (!fitsInt(v)) fail(where, std::string("\"") + key + "\" is " + v.dump() + ", out of range for a whole number");
    return v.get<int>();
}

// The fallback covers only a missing key. A key that is present with null or text is an error, and
// so it is in stringOr and boolOr.
double numberOr(const nlohmann::json& j, const char* key, double fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number, got " + v.dump());
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > kMaxNumber) {
        fail(where, std::string("\"") + key + "\" is " + v.dump() + ", " + outOfRange());
    }
    return d;
}

std::string stringOr(const nlohmann::json& j, const char* key, const std::string& fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_string()) fail(where, std::string("\"") + key + "\" must be text, got " + v.dump());
    return v.get<std::string>();
}

bool boolOr(const nlohmann::json& j, const char* key, bool fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false, got " + v.dump());
    return v.get<bool>();
}

// Returns an empty set when the owner has no properties. Each value is checked against its
// declared type here, so the typed getters can later read it without testing the JSON again.
TiledProperties readProperties(const nlohmann::json& owner, const std::string& where) {
    TiledProperties props;
    if (!owner.contains("properties")) return props;
    const auto& list = owner.at("properties");
    if (!list.is_array()) fail(where, "\"properties\" must be a list");
    for (const auto& p : list) {
        // An entry that is not an object contains no keys, so it also ends up here with an empty
        // name.
        const std::string name = stringOr(p, "name", "", where);
        if (name.empty()) fail(where, "a property has no name");
        const std::string at = where + " property '" + name + "'";
        TiledProperty prop;
        // A property without a type counts as text.
        prop.type = stringOr(p, "type", "string", at);
        prop.value = member(p, "value", at);
        // The declared type decides: a "float" may hold 3, but an "int" may not hold 3.5. An
        // unknown type matches no case and is reported as not fitting.
        const bool fits = (prop.type == "bool" && prop.value.is_boolean()) ||
                          (prop.type == "int" && prop.value.is_number_integer()) ||
                          (prop.type == "float" && prop.value.is_number()) ||
                          (prop.type == "object" && prop.value.is_number_integer()) ||
                          ((prop.type == "string" || prop.type == "file" || prop.type == "color") && prop.value.is_string());
        // Tested before the general mismatch, so that the message tells the map's author what to
        // use instead.
        if (prop.type == "class") fail(at, "class properties are not supported; use one property per field");
        if (!fits) fail(at, "value " + prop.value.dump() + " does not fit its type \"" + prop.type + "\"");
        if (prop.type == "float") {
            const double d = prop.value.get<double>();
            if (!std::isfinite(d) || std::abs(d) > kMaxNumber) fail(at, "value " + prop.value.dump() + " is " + outOfRange());
        }
        // An "object" property holds an object's id, so it has the same range as an int.
        if ((prop.type == "int" || prop.type == "object") && !fitsInt(prop.value)) {
            fail(at, "value " + prop.value.dump() + " is out of range for a whole number");
        }
        if (!props.emplace(name, std::move(prop)).second) fail(at, "given twice");
    }
    return props;
}

std::string versionText(const nlohmann::json& root, const std::string& file) {
    const auto& v = member(root, "version", file);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) {
        // Old maps saved the version as a number (1.1 and the like).
        char buf[32];
        // %g drops trailing zeros, so the number 1.9 gives "1.9", while 1.10 gives "1.1", which
        // checkVersion refuses. Format 1.10 therefore passes only as text.
        std::snprintf(buf, sizeof buf, "%g", v.get<double>());
        return buf;
    }
    fail(file, "\"version\" must be text");
}

// Compares the text exactly, so "1.10" and "1.1" are different versions and a suffix such as
// "1.10.2" is refused.
void checkVersion(const std::string& version, const std::string& file) {
    static const char* const kAccepted[] = {"1.8", "1.9", "1.10"};
    for (const char* accepted : kAccepted) {
        if (version == accepted) return;
    }
    fail(file, "map format version " + version + " is not supported (save it with Tiled as format 1.8, 1.9 or 1.10)");
}

TiledTileset readTileset(const nlohmann::json& j, std::size_t index, const std::string& file) {
    // The position in the list names the tileset until its own name is known.
    std::string where = file + ": tileset " + std::to_string(index);
    // Tested first, because a reference to an external tileset holds little besides its first id
    // and would otherwise fail with a less helpful message about a missing member.
    if (j.contains("source")) {
        fail(where, "external tileset '" + stringOr(j, "source", "", where) +
                        "': embed the tileset in the map (Tiled: Map > Embed Tileset)");
    }
    TiledTileset ts;
    ts.name = stringOr(j, "name", "", where);
    if (!ts.name.empty()) where = file + ": tileset '" + ts.name + "'";
    const int firstGid = intMember(j, "firstgid", where);
    // Id 0 means an empty cell, so no tileset may claim it.
    if (firstGid < 1) fail(where, "\"firstgid\" must be at least 1");
    ts.firstGid = static_cast<std::uint32_t>(firstGid);
    const int count = intMember(j, "tilecount", where);
    // Together with the int range of firstgid, this cap keeps firstGid + tileCount within 32 bits:
    // 2147483647 + 1048576 is still below 4294967296. TiledMap::tile and the overlap check rely on
    // that sum not wrapping.
    if (count < 0 || count > (1 << 20)) fail(where, "\"tilecount\" out of range");
    ts.tileCount = static_cast<std::uint32_t>(count);
    const int tw = static_cast<int>(numberOr(j, "tilewidth", kStageTilePixels, where));
    const int th = static_cast<int>(numberOr(j, "tileheight", kStageTilePixels, where));
    if (tw != kStageTilePixels || th != kStageTilePixels) fail(where, "tiles must be 16 x 16 pixels");
    const TiledProperties setProps = readProperties(j, where);
    // The default atlas for the tiles below; a tile's own "atlas" property replaces it.
    const std::string setAtlas = TiledString(setProps, "atlas", "", where);
    if (j.contains("tiles")) {
        const auto& tiles = j.at("tiles");
        if (!tiles.is_array()) fail(where, "\"tiles\" must be a list");
        for (const auto& t : tiles) {
            const int id = intMember(t, "id", where);
            const std::string at = where + " tile " + std::to_string(id);
            // Ids here are local to the tileset and start at 0, so a tileset of 10 tiles has ids 0
            // to 9.
            if (id < 0 || static_cast<std::uint32_t>(id) >= ts.tileCount) fail(at, "id outside the tileset");
            TiledTile tile;
            tile.properties = readProperties(t, at);
            tile.sprite = TiledString(tile.properties, "sprite", "", at);
            tile.atlas = TiledString(tile.properties, "atlas", setAtlas, at);
            tile.solid = TiledBool(tile.properties, "solid", false, at);
            tile.oneway = TiledBool(tile.properties, "oneway", false, at);
            tile.ladder = TiledBool(tile.properties, "ladder", false, at);
            tile.killer = TiledBool(tile.properties, "killer", false, at);
            // Every tile entry that is kept has a sprite and an atlas, so a non-null result of
            // TiledMap::tile can be drawn without further tests.
            if (tile.sprite.empty()) fail(at, "has no \"sprite\" property");
            if (tile.atlas.empty()) fail(at, "has no atlas (set \"atlas\" on the tileset or the tile)");
            if (tile.solid && tile.oneway) fail(at, "is both solid and one-way");
            if (!ts.tiles.emplace(static_cast<std::uint32_t>(id), std::move(tile)).second) fail(at, "listed twice");
        }
    }
    return ts;
}

TiledObject readObject(const nlohmann::json& j, const std::string& layerWhere) {
    TiledObject o;
    o.id = intMember(j, "id", layerWhere + " object");
    o.name = stringOr(j, "name", "", layerWhere);
    // The id is read before most other members so that their errors can name the object.
    std::string where = layerWhere + " object " + std::to_string(o.id);
    if (!o.name.empty()) where += " '" + o.name + "'";
    const std::string type = stringOr(j, "type", "", where);
    const std::string cls = stringOr(j, "class", "", where);
    // The class may stand under either key; "class" wins when both are filled.
    o.className = cls.empty() ? type : cls;
    o.x = numberOr(j, "x", 0, where);
    o.y = numberOr(j, "y", 0, where);
    o.width = numberOr(j, "width", 0, where);
    o.height = numberOr(j, "height", 0, where);
    o.rotation = numberOr(j, "rotation", 0, where);
    o.point = boolOr(j, "point", false, where);
    o.visible = boolOr(j, "visible", true, where);
    if (o.width < 0 || o.height < 0) fail(where, "negative size");
    // The unsupported shapes are refused rather than read as plain rectangles, which would place
    // something other than what the map shows.
    if (j.contains("gid")) fail(where, "tile objects are not supported; use a point or rectangle");
    if (j.contains("polygon") || j.contains("polyline") || j.contains("ellipse") || j.contains("text")) {
        fail(where, "only points and rectangles are supported");
    }
    if (j.contains("template")) fail(where, "Tiled object templates are not supported; set the class instead");
    if (o.className.empty()) fail(where, "has no class (the template to place)");
    o.properties = readProperties(j, where);
    return o;
}

// The map must already hold its size and tilesets, since tile layers are checked against both.
// Depth is 0 for a top-level layer and grows by one per enclosing group.
TiledLayer readLayer(const nlohmann::json& j, const TiledMap& map, int depth) {
    std::string where = map.file + ": layer";
    TiledLayer layer;
    layer.id = j.contains("id") ? intMember(j, "id", where) : 0;
    layer.name = stringOr(j, "name", "", where);
    where = map.file + ": layer '" + layer.name + "'";
    layer.visible = boolOr(j, "visible", true, where);
    layer.parallaxX = numberOr(j, "parallaxx", 1.0, where);
    layer.offsetX = numberOr(j, "offsetx", 0, where);
    layer.offsetY = numberOr(j, "offsety", 0, where);
    layer.properties = readProperties(j, where);
    const std::string type = stringOr(j, "type", "", where);
    if (type == "tilelayer") {
        layer.kind = TiledLayerKind::Tiles;
        if (j.contains("chunks")) fail(where, "chunked (infinite) tile data is not supported");
        // A missing "encoding" passes as well as "csv"; in both cases the data must be a plain
        // JSON list.
        if (j.contains("encoding") && stringOr(j, "encoding", "", where) != "csv") {
            fail(where, "tile data is encoded; save tile layers in CSV format");
        }
        if (j.contains("compression") && !stringOr(j, "compression", "", where).empty()) {
            fail(where, "tile data is compressed; save tile layers in CSV format");
        }
        const int w = intMember(j, "width", where), h = intMember(j, "height", where);
        // An equal size lets a cell's index be worked out from the map width alone.
        if (w != map.width || h != map.height) fail(where, "size differs from the map's");
        if (numberOr(j, "x", 0, where) != 0 || numberOr(j, "y", 0, where) != 0) fail(where, "must start at 0, 0");
        if (layer.offsetX != 0 || layer.offsetY != 0) fail(where, "tile layers cannot be offset");
        const auto& data = member(j, "data", where);
        if (!data.is_array()) fail(where, "\"data\" must be a list of tile ids");
        // Both sides are at most 4096, so the product is at most 16777216 and fits an int in the
        // message below.
        if (data.size() != static_cast<std::size_t>(w) * h) {
            fail(where, "holds " + std::to_string(data.size()) + " tiles, expected " + std::to_string(w * h));
        }
        layer.data.reserve(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            const auto& v = data[i];
            // Cells run row by row from the top left: with a width of 20, index 45 is column 5,
            // row 2. The width is at least 1, so the division is defined.
            const std::string cell = where + " cell (" + std::to_string(i % w) + ", " + std::to_string(i / w) + ")";
            // Accepts non-negative integers however the JSON value stores them, and refuses
            // negative and fractional ones.
            if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0)) {
                fail(cell, "tile id must be a whole number, got " + v.dump());
            }
            // Read as 64 bits before narrowing; otherwise 4294967296 would wrap to 0 and pass as
            // an empty cell.
            const auto raw = v.get<unsigned long long>();
            if (raw > 0xFFFFFFFFull) fail(cell, "tile id out of range");
            const auto gid = static_cast<std::uint32_t>(raw);
            // Tested before the lookup, so a flipped tile gets its own message instead of one
            // about an unknown id.
            if (gid & kFlipBits) fail(cell, "flipped or rotated tiles are not supported");
            // 0 stays in the data as an empty cell. Any other id must belong to a tile listed in
            // its tileset, so later lookups of stored non-zero ids succeed.
            if (gid != 0 && !map.tile(gid)) fail(cell, "tile id " + std::to_string(gid) + " has no tile with a sprite");
            layer.data.push_back(gid);
        }
    } else if (type == "objectgroup") {
        layer.kind = TiledLayerKind::Objects;
        const auto& objects = member(j, "objects", where);
        if (!objects.is_array()) fail(where, "\"objects\" must be a list");
        for (const auto& o : objects) layer.objects.push_back(readObject(o, where));
    } else if (type == "imagelayer") {
        // Keeps only the common members read above; whatever else describes the picture must come
        // from the layer's properties.
        layer.kind = TiledLayerKind::Image;
    } else if (type == "group") {
        layer.kind = TiledLayerKind::Group;
        // Groups may sit at depths 0 to 7, so eight can be nested and the layers inside the
        // innermost are at depth 8.
        if (depth >= kMaxGroupDepth) fail(where, "groups nested too deeply");
        const auto& layers = member(j, "layers", where);
        if (!layers.is_array()) fail(where, "\"layers\" must be a list");
        for (const auto& child : layers) layer.layers.push_back(readLayer(child, map, depth + 1));
    } else {
        fail(where, "unknown layer type \"" + type + "\"");
    }
    return layer;
}

}  // namespace

// Returns null for the empty cell 0, for an id outside every tileset and for a tile its tileset
// does not list. The pointer goes into the map's own tilesets and is valid only while they are
// unchanged. The first matching range settles the answer, which is sound because ParseTiledMap
// refuses overlapping ranges.
const TiledTile* TiledMap::tile(std::uint32_t gid) const {
    if (gid == 0) return nullptr;
    for (const auto& ts : tilesets) {
        if (gid >= ts.firstGid && gid < ts.firstGid + ts.tileCount) {
            auto it = ts.tiles.find(gid - ts.firstGid);
            return it == ts.tiles.end() ? nullptr : &it->second;
        }
    }
    return nullptr;
}

TiledMap ParseTiledMap(const std::string& jsonText, const std::string& file) {
    nlohmann::json root;
    try {
        // Parser exceptions are turned into a TiledMapError, so callers meet one error type that
        // names the file.
        root = engine::parseJsonBoundedOrThrow(jsonText);
    } catch (const std::exception& e) {
        fail(file, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) fail(file, "not a map");
    if (stringOr(root, "type", "", file) != "map") fail(file, "not a Tiled map (\"type\" is not \"map\")");
    TiledMap map;
    map.file = file;
    map.version = versionText(root, file);
    checkVersion(map.version, file);
    if (stringOr(root, "orientation", "", file) != "orthogonal") fail(file, "only orthogonal maps are supported");
    if (boolOr(root, "infinite", false, file)) fail(file, "infinite maps are not supported; give the map a fixed size");
    map.width = intMember(root, "width", file);
    map.height = intMember(root, "height", file);
    // Runs before any layer is read, because readLayer divides by the width and multiplies both
    // sides.
    if (map.width < 1 || map.height < 1 || map.width > kMaxMapTiles || map.height > kMaxMapTiles) {
        fail(file, "map size " + std::to_string(map.width) + " x " + std::to_string(map.height) + " out of range");
    }
    map.tileWidth = intMember(root, "tilewidth", file);
    map.tileHeight = intMember(root, "tileheight", file);
    if (map.tileWidth != kStageTilePixels || map.tileHeight != kStageTilePixels) {
        fail(file, "tiles must be 16 x 16 pixels");
    }
    map.properties = readProperties(root, file);
    if (root.contains("tilesets")) {
        const auto& sets = root.at("tilesets");
        if (!sets.is_array()) fail(file, "\"tilesets\" must be a list");
        for (std::size_t i = 0; i < sets.size(); ++i) map.tilesets.push_back(readTileset(sets[i], i, file));
        for (std::size_t a = 0; a < map.tilesets.size(); ++a) {
            for (std::size_t b = a + 1; b < map.tilesets.size(); ++b) {
                const auto& x = map.tilesets[a];
                const auto& y = map.tilesets[b];
                // Ranges are half open, so neighbours may touch: first id 1 with 10 tiles covers 1
                // to 10, and a second tileset may start at 11 but not at 10.
                if (x.firstGid < y.firstGid + y.tileCount && y.firstGid < x.firstGid + x.tileCount) {
                    fail(file, "tilesets '" + x.name + "' and '" + y.name + "' share tile ids");
                }
            }
        }
    }
    const auto& layers = member(root, "layers", file);
    if (!layers.is_array()) fail(file, "\"layers\" must be a list");
    // Must stay after the tilesets, or every non-empty cell would fail its lookup.
    for (const auto& l : layers) map.layers.push_back(readLayer(l, map, 0));
    return map;
}

// The path is used only for reading; messages carry displayName, which also becomes the map's file
// name.
TiledMap LoadTiledMap(const std::string& path, const std::string& displayName) {
    std::string text, error;
    if (!engine::readWholeFile(path, text, kMaxMapBytes, &error)) fail(displayName, "cannot read: " + error);
    return ParseTiledMap(text, displayName);
}

namespace {
// Returns null when the property is absent, so the getters can use their fallback; a property of
// the wrong type throws instead. The first entry of types is the one named in the message. The
// pointer refers into props.
const TiledProperty* findTyped(const TiledProperties& props, const std::string& name, const std::string& where,
                               std::initializer_list<const char*> types) {
    auto it = props.find(name);
    if (it == props.end()) return nullptr;
    for (const char* t : types) {
        if (it->second.type == t) return &it->second;
    }
    fail(where, "property '" + name + "' has type \"" + it->second.type + "\", expected " + *types.begin());
}
}  // namespace

bool TiledBool(const TiledProperties& props, const std::string& name, bool fallback, const std::string& where) {
    const TiledProperty* p = findTyped(props, name, where, {"bool"});
    return p ? p->value.get<bool>() : fallback;
}

double TiledNumber(const TiledProperties& props, const std::string& name, double fallback, const std::string& where) {
    // Whole numbers are accepted too, so a field set to 3 with type "int" reads as 3.0.
    const TiledProperty* p = findTyped(props, name, where, {"float", "int"});
    if (!p) return fallback;
    const double d = p->value.get<double>();
    // Guards properties that did not come through readProperties, which already bounds its floats.
    if (!std::isfinite(d)) fail(where, "property '" + name + "' is not finite");
    return d;
}

std::string TiledString(const TiledProperties& props, const std::string& name, const std::string& fallback,
                        const std::string& where) {
    // "color" properties are not accepted here, although readProperties stores them as text.
    const TiledProperty* p = findTyped(props, name, where, {"string", "file"});
    return p ? p->value.get<std::string>() : fallback;
}
