#pragma once
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Image;

// Textures made from images for one SDL renderer. Textures not drawn for a while are
// freed, so images that come and go (texts) do not pile up.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Texture* get(const Image& image);
    // The image enlarged `factor` times with nearest pixels, mirrored left-right when asked.
    // Software renderers blit these 1:1, far faster than scaling each sprite as it is drawn.
    SDL_Texture* getEnlarged(const Image& image, int factor, bool mirrored);
    // The same for one part (sx, sy, sw, sh) of the image alone: a sprite of an atlas costs its
    // own pixels, not the whole atlas's, enlarged.
    SDL_Texture* getEnlargedPart(const Image& image, int sx, int sy, int sw, int sh, int factor, bool mirrored);
    // The part (sx, sy, sw, sh) of the image scaled with nearest pixels to exactly w x h, for
    // software renderers, which otherwise scale into a fresh buffer on every draw.
    SDL_Texture* getScaled(const Image& image, int sx, int sy, int sw, int sh, int w, int h);
    bool software() const { return software_; }
    // Frees textures unused for `maxIdleFrames` frames and advances the frame counter.
    // Scaled copies beyond `kScaledBytes` that were not drawn this frame go first, oldest first.
    void endFrame(std::uint64_t maxIdleFrames = 300);
    static constexpr std::size_t kScaledBytes = 16u << 20;
    void clear();
    std::size_t size() const { return entries_.size() + scaled_.size() + enlargedParts_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    struct ScaledKey {
        std::uint64_t image;
        int sx, sy, sw, sh, w, h;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    Entry& create(std::uint64_t key, const Image& image, SDL_Surface* pixels);
    SDL_Texture* makeTexture(SDL_Surface* pixels);
    SDL_Renderer* renderer_;
    bool software_ = false;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<ScaledKey, Entry, ScaledKeyHash> scaled_;
    std::unordered_map<ScaledKey, Entry, ScaledKeyHash> enlargedParts_;  // w = factor, h = mirrored
    std::size_t scaledBytes_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
