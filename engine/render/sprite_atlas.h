#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

// A frame sequence defined by an atlas.
struct SpriteAnimation {
    std::vector<std::string> frames;
    float fps = 10.0f;
    bool loop = true;
};

// One packed atlas: an image plus its named sprites and animations, read from
// "<name>.json" beside "<name>.png".
class SpriteAtlas {
public:
    // Reads an atlas description; false with `error` set when the file or its image is bad.
    bool loadFile(const std::string& jsonPath, std::string* error);

    const std::string& name() const { return name_; }
    const Sprite* sprite(const std::string& name) const;
    const SpriteAnimation* animation(const std::string& name) const;
    const std::map<std::string, Sprite>& sprites() const { return sprites_; }
    const std::map<std::string, SpriteAnimation>& animations() const { return animations_; }
    const std::shared_ptr<Image>& image() const { return image_; }

private:
    std::string name_;
    std::shared_ptr<Image> image_;
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, SpriteAnimation> animations_;
};

// Atlases by name from <assets>/art, loaded once on first use. A missing atlas is
// reported once and then reads as absent.
class SpriteAtlasLibrary {
public:
    static const SpriteAtlas* get(const std::string& name);
    // Looks up "sprite" in "atlas"; nullptr (reported once per name) when either is missing.
    static const Sprite* find(const std::string& atlas, const std::string& sprite);
    // Registers an atlas made in memory or loaded from elsewhere (tools, tests).
    static void add(const std::string& name, std::shared_ptr<SpriteAtlas> atlas);
    static void clear();
};

}  // namespace engine
