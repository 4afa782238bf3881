#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/artgen/art_document.h"
#include "tools/artgen/image.h"
#include "tools/artgen/palette.h"

namespace artgen {

// Art pixels per world unit, the same for every atlas of the game.
constexpr int kPixelsPerUnit = 16;

struct AtlasSprite {
    std::string name;
    PixelRect rect;
    IntPoint pivot;
    std::map<std::string, IntPoint> points;
    std::optional<std::array<int, 4>> border;
};

struct Atlas {
    std::string name;
    Image image;
    std::vector<AtlasSprite> sprites;  // by name
    std::vector<AnimationDefinition> animations;
};

// Builds every sprite of the document and packs them into their atlases, by atlas name.
std::vector<Atlas> buildAtlases(const Palette& palette, const ArtDocument& document);

// {"image":..., "pixelsPerUnit":16, "sprites":{...}, "animations":{...}}
nlohmann::ordered_json atlasJson(const Atlas& atlas);

// Reads "palette.txt" and every "*.art" file of a folder, in name order.
struct ArtSources {
    Palette palette;
    ArtDocument document;
    std::vector<std::filesystem::path> files;
};
ArtSources loadArtSources(const std::filesystem::path& folder);

// Writes <atlas>.png and <atlas>.json for each atlas; throws on a write failure.
void writeAtlases(const std::vector<Atlas>& atlases, const std::filesystem::path& outFolder);

}  // namespace artgen
