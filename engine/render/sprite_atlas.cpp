/*
 * Reads sprite atlases from JSON descriptions and keeps them in a program-wide library.
 * SpriteAtlasLibrary::find() goes through get(), which loads an atlas on its first request and
 * remembers the outcome, even a failure, so the file is not tried again until clear(). loadFile()
 * checks the image first, then the sprites, then the animations, since each step depends on the
 * one before. Lookups return plain pointers into the atlases, and problems met by the library are
 * logged once per key.
 */
#include "engine/render/sprite_atlas.h"

#include <iterator>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/bounded_json.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"

namespace engine {

// A null image gives a zero-sized sprite for which valid() is false. The image is moved last
// because the size and opacity are read from it.
Sprite Sprite::whole(std::shared_ptr<Image> image, float pixelsPerUnit) {
    Sprite s;
    s.w = image ? image->width() : 0;
    s.h = image ? image->height() : 0;
    s.pivot = {s.w * 0.5f, s.h * 0.5f};
    s.pixelsPerUnit = pixelsPerUnit;
    s.opaque = image && image->opaqueIn(0, 0, s.w, s.h);
    s.image = std::move(image);
    return s;
}

// Returns false with a message naming the file. Missing keys and wrong types throw inside the
// block and end up as the same kind of failure. The old contents are cleared only once the image
// has loaded; a later failure leaves the atlas partly filled, so get() drops it.
bool SpriteAtlas::loadFile(const std::string& jsonPath, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = jsonPath + ": " + message;
        return false;
    };
    std::ifstream in(jsonPath);
    if (!in) return fail("cannot be read");
    nlohmann::json doc;
    try {
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        doc = parseJsonBoundedOrThrow(text);
        const std::string imageName = doc.at("image").get<std::string>();
        const float ppu = doc.value("pixelsPerUnit", 16.0f);
        if (ppu <= 0.0f) return fail("pixelsPerUnit must be positive");
        // The image name is a plain file beside the description, never a path elsewhere.
        if (imageName.empty() || imageName.find('/') != std::string::npos || imageName.find('\\') != std::string::npos ||
            imageName == "." || imageName == "..") {
            return fail("image must be a file name beside the atlas");
        }
        const auto imagePath = std::filesystem::path(jsonPath).parent_path() / imageName;
        image_ = Image::load(imagePath.string());
        if (!image_) return fail("image " + imageName + " cannot be loaded");
        name_ = std::filesystem::path(jsonPath).stem().string();
        sprites_.clear();
        animations_.clear();
        // Held in named variables because items() only refers to its object, and a temporary could
        // be gone before the loop runs.
        const nlohmann::json spriteDefs = doc.value("sprites", nlohmann::json::object());
        const nlohmann::json animationDefs = doc.value("animations", nlohmann::json::object());
        for (const auto& [spriteName, def] : spriteDefs.items()) {
            Sprite s;
            s.image = image_;
            s.x = def.at("x").get<int>();
            s.y = def.at("y").get<int>();
            s.w = def.at("w").get<int>();
            s.h = def.at("h").get<int>();
            // A sprite may touch the image's edge: in a 64 pixel wide image x 48 with w 16 fits, x
            // 49 does not.
            if (s.x < 0 || s.y < 0 || s.w <= 0 || s.h <= 0 || s.x + s.w > image_->width() || s.y + s.h > image_->height()) {
                return fail("sprite '" + spriteName + "' lies outside the image");
            }
            if (def.contains("pivot")) {
                s.pivot = {def["pivot"].at(0).get<float>(), def["pivot"].at(1).get<float>()};
            } else {
                s.pivot = {s.w * 0.5f, s.h * 0.5f};
            }
            if (def.contains("border")) {
                for (int i = 0; i < 4; ++i) s.border[i] = def["border"].at(i).get<int>();
            }
            if (def.contains("points")) {
                for (const auto& [pointName, p] : def["points"].items()) {
                    s.points[pointName] = {p.at(0).get<float>(), p.at(1).get<float>()};
                }
            }
            s.pixelsPerUnit = ppu;
            s.opaque = image_->opaqueIn(s.x, s.y, s.w, s.h);
            sprites_[spriteName] = std::move(s);
        }
        for (const auto& [animationName, def] : animationDefs.items()) {
            SpriteAnimation a;
            a.frames = def.at("frames").get<std::vector<std::string>>();
            a.fps = def.value("fps", 10.0f);
            a.loop = def.value("loop", true);
            // Frames are sprite names, so this check needs the sprites to be read already.
            for (const auto& frame : a.frames) {
                if (!sprites_.count(frame)) return fail("animation '" + animationName + "' names unknown sprite '" + frame + "'");
            }
            animations_[animationName] = std::move(a);
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return true;
}

// Null for an unknown name, without logging. The pointer is good only while this atlas lives and
// is not loaded again.
const Sprite* SpriteAtlas::sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteAnimation* SpriteAtlas::animation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

namespace {
struct LibraryState {
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;  // nullptr: known missing
    std::set<std::string> reported;
};
LibraryState& library() {
    static LibraryState s;
    return s;
}
// The key decides what counts as a repeat; the "atlas:" and "sprite:" prefixes keep the two kinds
// of problem apart.
void reportOnce(const std::string& key, const std::string& message) {
    if (library().reported.insert(key).second) Log::error(message);
}
}  // namespace

// The library keeps ownership. A name may contain a folder, so "units/hero" reads
// art/units/hero.json, but ".." is refused to keep the path from climbing out.
const SpriteAtlas* SpriteAtlasLibrary::get(const std::string& name) {
    auto& atlases = library().atlases;
    if (auto it = atlases.find(name); it != atlases.end()) return it->second.get();
    std::shared_ptr<SpriteAtlas> atlas;
    if (name.empty() || name.find("..") != std::string::npos) {
        reportOnce("atlas:" + name, "Sprite atlas name '" + name + "' is not valid");
    } else {
        auto loaded = std::make_shared<SpriteAtlas>();
        std::string error;
        if (loaded->loadFile(Paths::asset("art/" + name + ".json"), &error)) {
            atlas = std::move(loaded);
        } else {
            reportOnce("atlas:" + name, "Sprite atlas '" + name + "' is not available: " + error);
        }
    }
    // Stored even when null, which is what stops a missing atlas from being read from disk on each
    // request.
    atlases[name] = atlas;
    return atlas.get();
}

const Sprite* SpriteAtlasLibrary::find(const std::string& atlasName, const std::string& spriteName) {
    const SpriteAtlas* atlas = get(atlasName);
    // No message here, as get() reports the atlas it fails to load.
    if (!atlas) return nullptr;
    const Sprite* s = atlas->sprite(spriteName);
    if (!s) reportOnce("sprite:" + atlasName + "/" + spriteName, "Sprite atlas '" + atlasName + "' has no sprite '" + spriteName + "'");
    return s;
}

// Replaces an existing entry, also one remembered as missing. Pointers into the replaced atlas
// stay good only if someone else shares its ownership.
void SpriteAtlasLibrary::add(const std::string& name, std::shared_ptr<SpriteAtlas> atlas) {
    library().atlases[name] = std::move(atlas);
}

// Lets atlases load again and problems be logged again. Pointers from get() and find() must not be
// used afterwards, but a copied Sprite still holds its image.
void SpriteAtlasLibrary::clear() {
    library().atlases.clear();
    library().reported.clear();
}

}  // namespace engine
