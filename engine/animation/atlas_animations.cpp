/*
 * Looks up sprite clips by animation name in atlas JSON files, reading an atlas when it is first
 * asked for and keeping its table in a cache. A named atlas is searched alone; an empty atlas name
 * searches the art folder in name order. Callers get copies of clips, and failures reach them as
 * ContentError.
 */
#include "engine/animation/atlas_animations.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/platform/bounded_json.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/template_library.h"

namespace engine {
namespace {
// 16 * 1,048,576 = 16,777,216 bytes.
constexpr std::size_t kMaxAtlasBytes = 16u << 20;

using AnimationTable = std::map<std::string, SpriteClip>;

std::map<std::string, AnimationTable>& cache() {
    static std::map<std::string, AnimationTable> atlases;
    return atlases;
}

AnimationTable readAtlas(const std::string& atlas) {
    const std::string relative = "art/" + atlas + ".json";
    std::string text, error;
    if (!readWholeFile(Paths::asset(relative), text, kMaxAtlasBytes, &error)) {
        throw ContentError("sprite atlas '" + atlas + "' cannot be read (" + error + ")");
    }
    nlohmann::json data;
    try {
        data = parseJsonBoundedOrThrow(text);
    } catch (const std::exception& e) {
        throw ContentError(relative + ": not valid JSON: " + e.what());
    }
    AnimationTable table;
    const auto animations = data.find("animations");
    // An atlas without animations gives an empty table, which is cached like any other, so a
    // lookup fails as not found.
    if (animations == data.end()) return table;
    if (!animations->is_object()) throw ContentError(relative + ": 'animations' is not an object");
    for (auto it = animations->begin(); it != animations->end(); ++it) {
        const auto& a = it.value();
        SpriteClip clip;
        try {
            // "frames" is required, as at() throws without it, while fps and loop fall back to the
            // same values as SpriteClip. An empty list or an fps of 0 passes here;
            // ControllerParser::clip checks both.
            clip.frames = a.at("frames").get<std::vector<std::string>>();
            clip.fps = a.value("fps", 10.0f);
            clip.loop = a.value("loop", true);
        } catch (const std::exception& e) {
            throw ContentError(relative + " animation '" + it.key() + "': " + e.what());
        }
        table.emplace(it.key(), std::move(clip));
    }
    return table;
}

// The reference stays valid while other atlases are added, because map entries do not move, but
// not past clearCache.
const AnimationTable& atlasTable(const std::string& atlas) {
    auto it = cache().find(atlas);
    if (it == cache().end()) {
        if (!TemplateLibrary::isSafeName(atlas)) throw ContentError("sprite atlas name '" + atlas + "' is not allowed");
        // readAtlas runs before the insert, so an atlas that fails leaves no entry and is read
        // again next time.
        it = cache().emplace(atlas, readAtlas(atlas)).first;
    }
    return it->second;
}

std::vector<std::string> allAtlasNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(Paths::asset("art"), ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the same atlas win each time.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

SpriteClip AtlasAnimations::find(const std::string& atlas, const std::string& animation) {
    if (!atlas.empty()) {
        const AnimationTable& table = atlasTable(atlas);
        auto it = table.find(animation);
        if (it == table.end()) throw ContentError("sprite atlas '" + atlas + "' has no animation '" + animation + "'");
        // A copy, so the caller may change fps or loop without altering the cached clip.
        return it->second;
    }
    // The first match wins, and atlases after it are not loaded. One that cannot be read before a
    // match ends the search with its error.
    for (const std::string& name : allAtlasNames()) {
        const AnimationTable& table = atlasTable(name);
        if (auto it = table.find(animation); it != table.end()) return it->second;
    }
    throw ContentError("no sprite atlas has an animation '" + animation + "'");
}

void AtlasAnimations::clearCache() { cache().clear(); }

}  // namespace engine
