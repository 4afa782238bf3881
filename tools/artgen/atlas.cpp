/*
 * Turns a folder of art sources into atlas images and their JSON descriptions. loadArtSources
 * reads the palette and definitions, buildAtlases groups the sprites by atlas, packs them and
 * checks the animations against them, and writeAtlases saves a PNG and a JSON for each atlas. Data
 * passes between these steps by value, so a mistake found while building throws before anything
 * has been written. Sprites, animations and files are sorted by name on the way, which keeps the
 * output independent of definition order and directory listing order.
 */
#include "tools/artgen/atlas.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/artgen/atlas_packer.h"
#include "tools/artgen/png_file.h"
#include "tools/artgen/sprite_builder.h"

namespace artgen {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArtError("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes beside the target and then renames over it, so a reader finds either the old content or
// the new file. The inner scope matters: it closes the stream before the rename, so buffered bytes
// are flushed and no open handle is left on the file.
void writeFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
    const auto temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) throw ArtError("cannot write " + temp);
    }
    std::filesystem::rename(temp, path);
}

}  // namespace

std::vector<Atlas> buildAtlases(const Palette& palette, const ArtDocument& document) {
    SpriteBuilder builder(palette, document);
    std::map<std::string, Atlas> byName;
    // These pointers refer to definitions inside the document, so it must stay unchanged for the
    // whole call.
    std::map<std::string, std::vector<const SpriteDefinition*>> members;
    for (const auto& definition : document.sprites()) {
        if (definition.isPrivate()) {
            builder.finished(definition.name, definition.where);  // still checked for mistakes
            continue;
        }
        members[definition.atlas].push_back(&definition);
    }

    // Holds packed sprites only. Private ones never get in, which is how the frame check below
    // tells them apart from real frames.
    std::map<std::string, std::string> atlasOfSprite;
    for (auto& [atlasName, definitions] : members) {
        std::sort(definitions.begin(), definitions.end(),
                  [](const auto* a, const auto* b) { return a->name < b->name; });
        std::vector<PackRequest> requests;
        // Keeps pointers to the builder's results while later sprites are still being built, so
        // this relies on finished() returning references that stay valid. Requests, built sprites,
        // definitions and packed rects all share one index.
        std::vector<const BuiltSprite*> built;
        for (const auto* definition : definitions) {
            const BuiltSprite& sprite = builder.finished(definition->name, definition->where);
            built.push_back(&sprite);
            requests.push_back({definition->name, sprite.image.width(), sprite.image.height()});
            atlasOfSprite[definition->name] = atlasName;
        }
        const PackResult packed = packRects(requests);
        Atlas& atlas = byName[atlasName];
        atlas.name = atlasName;
        atlas.image = Image(packed.width, packed.height);
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            atlas.image.blit(built[i]->image, packed.rects[i].x, packed.rects[i].y);
            atlas.sprites.push_back(
                {definitions[i]->name, packed.rects[i], built[i]->pivot, built[i]->points, built[i]->border});
        }
    }

    for (const auto& animation : document.animations()) {
        for (const auto& frame : animation.frames) {
            const auto it = atlasOfSprite.find(frame);
            if (it == atlasOfSprite.end()) {
                // Looked up only to choose the message: a definition that exists but has no atlas
                // entry must be private.
                const auto* definition = document.findSprite(frame);
                throw ArtError(animation.where, definition ? "frame '" + frame + "' is a building block, not a sprite"
                                                           : "frame '" + frame + "' is not a sprite");
            }
            // An animation is stored with one atlas and names its frames by sprite name alone, so
            // a frame packed elsewhere could not be found from that atlas's JSON.
            if (it->second != animation.atlas)
                throw ArtError(animation.where, "frame '" + frame + "' is in atlas '" + it->second + "', not '" +
                                                    animation.atlas + "'");
        }
        auto atlasIt = byName.find(animation.atlas);
        atlasIt->second.animations.push_back(animation);
    }
    for (auto& [_, atlas] : byName)
        std::sort(atlas.animations.begin(), atlas.animations.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });

    std::vector<Atlas> atlases;
    for (auto& [_, atlas] : byName) atlases.push_back(std::move(atlas));
    return atlases;
}

nlohmann::ordered_json atlasJson(const Atlas& atlas) {
    nlohmann::ordered_json json;
    json["image"] = atlas.name + ".png";
    json["pixelsPerUnit"] = kPixelsPerUnit;
    // Starting from object() makes an empty collection come out as {} instead of null; the same
    // goes for the animations below.
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (const auto& sprite : atlas.sprites) {
        nlohmann::ordered_json entry;
        entry["x"] = sprite.rect.x;
        entry["y"] = sprite.rect.y;
        entry["w"] = sprite.rect.w;
        entry["h"] = sprite.rect.h;
        entry["pivot"] = {sprite.pivot.x, sprite.pivot.y};
        // Points and border are optional keys: they are left out when the sprite has none, so
        // readers must accept their absence.
        if (!sprite.points.empty()) {
            nlohmann::ordered_json points = nlohmann::ordered_json::object();
            for (const auto& [name, p] : sprite.points) points[name] = {p.x, p.y};
            entry["points"] = points;
        }
        if (sprite.border) entry["border"] = *sprite.border;
        sprites[sprite.name] = entry;
    }
    json["sprites"] = sprites;
    nlohmann::ordered_json animations = nlohmann::ordered_json::object();
    for (const auto& animation : atlas.animations) {
        nlohmann::ordered_json entry;
        entry["frames"] = animation.frames;
        entry["fps"] = animation.fps;
        entry["loop"] = animation.loop;
        animations[animation.name] = entry;
    }
    json["animations"] = animations;
    return json;
}

// Messages carry only the file name, not the folder. The files list starts with the palette,
// followed by the art files in the order they were added.
ArtSources loadArtSources(const std::filesystem::path& folder) {
    ArtSources sources;
    const auto palettePath = folder / "palette.txt";
    sources.palette = Palette::parse(readFile(palettePath), palettePath.filename().string());
    sources.files.push_back(palettePath);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".art") files.push_back(entry.path());
    // directory_iterator gives no guaranteed order, and the document keeps definitions in the
    // order they were added.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        sources.document.addSource(readFile(file), file.filename().string());
        sources.files.push_back(file);
    }
    return sources;
}

void writeAtlases(const std::vector<Atlas>& atlases, const std::filesystem::path& outFolder) {
    std::filesystem::create_directories(outFolder);
    for (const auto& atlas : atlases) {
        const auto png = outFolder / (atlas.name + ".png");
        // The image goes through a temporary file too, and is in place before its JSON is written.
        // A failure part way leaves the atlases already handled replaced and the later ones
        // untouched.
        const auto temp = png.string() + ".tmp";
        if (!writePng(temp, atlas.image)) throw ArtError("cannot write " + temp);
        std::filesystem::rename(temp, png);
        writeFileAtomically(outFolder / (atlas.name + ".json"), atlasJson(atlas).dump(1) + "\n");
    }
}

}  // namespace artgen
