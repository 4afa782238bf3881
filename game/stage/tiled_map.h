#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/field_reader.h"

// A stage map as saved by the Tiled editor (JSON map format 1.8 to 1.10, orthogonal, fixed
// size, tile layers in CSV/array form, tilesets embedded in the map). Parsing checks the
// whole map and throws TiledMapError naming the file, layer and object at fault.

class TiledMapError : public engine::ContentError {
public:
    using engine::ContentError::ContentError;
};

// A custom property: Tiled saves each with its type; the value keeps its JSON form
// (bool, int, float, string, colour "#AARRGGBB", file, object id).
struct TiledProperty {
    std::string type;
    nlohmann::json value;
};
using TiledProperties = std::map<std::string, TiledProperty>;

struct TiledTile {
    TiledProperties properties;
    std::string sprite;  // "sprite" property: a sprite name of the tile's atlas
    std::string atlas;   // "atlas" property, else the tileset's
    bool solid = false;
    bool oneway = false;
    bool ladder = false;
    bool killer = false;
};

struct TiledTileset {
    std::string name;
    std::uint32_t firstGid = 1;
    std::uint32_t tileCount = 0;
    std::map<std::uint32_t, TiledTile> tiles;  // by local id
};

struct TiledObject {
    int id = 0;
    std::string name;
    std::string className;  // "type" (format 1.8) or "class" (1.9 and later)
    double x = 0, y = 0, width = 0, height = 0;  // pixels, y down
    double rotation = 0;                          // degrees, clockwise
    bool point = false;
    bool visible = true;
    TiledProperties properties;
};

enum class TiledLayerKind { Tiles, Objects, Image, Group };

struct TiledLayer {
    TiledLayerKind kind = TiledLayerKind::Tiles;
    int id = 0;
    std::string name;
    bool visible = true;
    double parallaxX = 1.0;
    double offsetX = 0, offsetY = 0;
    TiledProperties properties;
    std::vector<std::uint32_t> data;  // tile layers: gids, row-major from the top row
    std::vector<TiledObject> objects;  // object layers
    std::vector<TiledLayer> layers;    // group layers
};

struct TiledMap {
    std::string file;  // for messages
    std::string version;
    int width = 0, height = 0;  // in tiles
    int tileWidth = 16, tileHeight = 16;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;

    // The tile of a global id (flip bits must already be clear), or nullptr for 0 and unknown ids.
    const TiledTile* tile(std::uint32_t gid) const;
};

// The pixels of one tile edge in world units: stages use 16 px tiles, one unit each.
inline constexpr int kStageTilePixels = 16;

// Parses map text; throws TiledMapError.
TiledMap ParseTiledMap(const std::string& jsonText, const std::string& file);
// Reads and parses a map file; throws TiledMapError.
TiledMap LoadTiledMap(const std::string& path, const std::string& displayName);

// Property helpers: absent properties give the fallback; a present one of another type is an error.
bool TiledBool(const TiledProperties& props, const std::string& name, bool fallback, const std::string& where);
double TiledNumber(const TiledProperties& props, const std::string& name, double fallback, const std::string& where);
std::string TiledString(const TiledProperties& props, const std::string& name, const std::string& fallback,
                        const std::string& where);
