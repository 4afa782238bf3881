#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Image;

// Rows [y0, y1) of an enlarged part that are all see-through (nothing to draw), all opaque
// (copied) or a mix (blended, only columns [x0, x1), outside which every pixel is see-through).
struct RowBand {
    enum class Kind { Clear, Opaque, Mixed };
    Kind kind = Kind::Mixed;
    int y0 = 0, y1 = 0, x0 = 0, x1 = 0;
};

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
    // `bands`, when given, receives the part's row bands (valid until the next call).
    SDL_Texture* getEnlargedPart(const Image& image, int sx, int sy, int sw, int sh, int factor, bool mirrored,
                                 const std::vector<RowBand>** bands = nullptr);
    // The part (sx, sy, sw, sh) of the image scaled with nearest pixels to exactly w x h, for
    // software renderers, which otherwise scale into a fresh buffer on every draw.
    // `tint` (ARGB bytes) is multiplied into the copy's pixels as SDL's colour and alpha
    // modulation would, so the copy is blended without the per-pixel modulation.
    SDL_Texture* getScaled(const Image& image, int sx, int sy, int sw, int sh, int w, int h,
                           std::uint32_t tint = kUntinted);
    static constexpr std::uint32_t kUntinted = 0xFFFFFFFFu;
    // Only the part (px, py, pw, ph) of that w x h scaling, each pixel taking the source pixel
    // under its centre (as SDL's own stretching does): an image larger than the view that stays
    // with the view costs a copy of what is seen.
    SDL_Texture* getScaledPart(const Image& image, int sx, int sy, int sw, int sh, int w, int h, int px, int py, int pw,
                               int ph, std::uint32_t tint = kUntinted);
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
        std::vector<RowBand> bands;
    };
    struct ScaledKey {
        std::uint64_t image;
        int sx, sy, sw, sh, w, h;
        std::uint32_t tint = kUntinted;
        int px = 0, py = 0, pw = -1, ph = -1;  // pw < 0: the whole scaling, sampled at pixel edges
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    SDL_Texture* scaled(const ScaledKey& key, const Image& image);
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
