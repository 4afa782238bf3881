/*
 * Builds SDL textures from image pixels on demand and keeps them in three maps: whole images with
 * their enlarged copies, resampled copies, and enlarged parts. A hit stamps its entry with the
 * current frame_; a miss writes the pixels to a temporary surface where a copy is needed, uploads
 * it and stores the texture. endFrame() belongs after the drawing of each frame, since it drops
 * entries by those stamps and then advances the counter. The cache owns the textures it returns,
 * so callers must not destroy them or keep them past endFrame() or clear().
 */
#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "engine/platform/log.h"
#include "engine/render/image.h"

namespace engine {

// A null renderer or a failed query leaves software_ false.
TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Must run while the SDL renderer still exists, because destroying a renderer also frees its
// textures.
TextureCache::~TextureCache() { clear(); }

// Returns null after logging when SDL refuses. The caller still owns the surface and frees it.
SDL_Texture* TextureCache::makeTexture(SDL_Surface* pixels) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, pixels);
    if (!texture) {
        Log::error(std::string("Cannot make a texture: ") + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

// Adds the entry or reuses one that has no texture yet. A null surface or a failed upload leaves
// the texture null, which get() and getEnlarged() treat as a miss and try again.
TextureCache::Entry& TextureCache::create(std::uint64_t key, const Image&, SDL_Surface* pixels) {
    auto& entry = entries_[key];
    entry.lastUsed = frame_;
    if (!entry.texture && pixels) entry.texture = makeTexture(pixels);
    return entry;
}

// Multiplying before each step makes the order count, so sx = 1, sy = 2 hashes differently from sx
// = 2, sy = 1 in general. A new key field should be mixed in here too; equality picks it up by
// itself, but keys differing only in that field would collide.
std::size_t TextureCache::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.image);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ std::hash<int>{}(v);
    h = h * 1000003u ^ std::hash<std::uint32_t>{}(k.tint);
    for (int v : {k.px, k.py, k.pw, k.ph}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

SDL_Texture* TextureCache::getScaled(const Image& image, int sx, int sy, int sw, int sh, int w, int h,
                                     std::uint32_t tint) {
    return scaled(ScaledKey{image.id(), sx, sy, sw, sh, w, h, tint}, image);
}

SDL_Texture* TextureCache::getScaledPart(const Image& image, int sx, int sy, int sw, int sh, int w, int h, int px,
                                         int py, int pw, int ph, std::uint32_t tint) {
    // A part must lie within the w x h result. Non-positive sizes have to stop here, because
    // scaled() reads pw <= 0 as a request for the whole scaling.
    if (pw <= 0 || ph <= 0 || px < 0 || py < 0 || px + pw > w || py + ph > h) return nullptr;
    return scaled(ScaledKey{image.id(), sx, sy, sw, sh, w, h, tint, px, py, pw, ph}, image);
}

// Serves both getScaled() and getScaledPart(). The key carries every input that shapes the pixels,
// so a changed size, tint or part makes a separate copy.
SDL_Texture* TextureCache::scaled(const ScaledKey& key, const Image& image) {
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const int sx = key.sx, sy = key.sy, sw = key.sw, sh = key.sh, w = key.w, h = key.h;
    const std::uint32_t tint = key.tint;
    SDL_Surface* src = image.surface();
    if (!src || sw <= 0 || sh <= 0 || w <= 0 || h <= 0 || sx < 0 || sy < 0 || sx + sw > src->w || sy + sh > src->h) {
        return nullptr;
    }
    const bool part = key.pw > 0;
    const int outW = part ? key.pw : w, outH = part ? key.ph : h;
    // Edges: pixel i takes source i * sw / w; centres: (2 (p + i) + 1) * sw / (2 w).
    const auto sourceAt = [part](int i, int offset, int from, int length, int total) {
        // With 10 source pixels scaled to 4, edges pick 0, 2, 5, 7 and centres pick 1, 3, 6, 8.
        // The 64-bit products avoid int overflow, and the result stays below from + length because
        // the position is below total.
        if (!part) return from + static_cast<int>((static_cast<long long>(i) * length) / total);
        return from + static_cast<int>(((2LL * (offset + i) + 1) * length) / (2LL * total));
    };
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < outH; ++y) {
        const int fy = sourceAt(y, key.py, sy, sh, h);
        // Rows are stepped by pitch in bytes, since SDL may pad them. The source is read directly
        // as 32-bit pixels, so the image surface must already be ARGB8888.
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + fy * src->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < outW; ++x) to[x] = from[sourceAt(x, key.px, sx, sw, w)];
        if (tint == kUntinted) continue;
        const Uint32 ma = tint >> 24, mr = (tint >> 16) & 0xFF, mg = (tint >> 8) & 0xFF, mb = tint & 0xFF;
        for (int x = 0; x < outW; ++x) {
            const Uint32 p = to[x];
            // Each channel is multiplied on its own and rounded down: 200 with a tint of 128 gives
            // 25600 / 255 = 100. A tint byte of 255 leaves its channel unchanged.
            to[x] = (((p >> 24) * ma / 255) << 24) | ((((p >> 16) & 0xFF) * mr / 255) << 16) |
                    ((((p >> 8) & 0xFF) * mg / 255) << 8) | ((p & 0xFF) * mb / 255);
        }
    }
    Entry& entry = scaled_[key];
    entry.lastUsed = frame_;
    entry.texture = makeTexture(out);
    // Four bytes per pixel. Only entries of scaled_ record their size, as only they count towards
    // the kScaledBytes budget.
    entry.bytes = static_cast<std::size_t>(outW) * outH * 4;
    scaledBytes_ += entry.bytes;
    SDL_FreeSurface(out);
    return entry.texture;
}

SDL_Texture* TextureCache::get(const Image& image) {
    // Plain images use their id; enlarged copies set the high bits (ids stay far below them).
    auto it = entries_.find(image.id());
    if (it != entries_.end() && it->second.texture) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    return create(image.id(), image, image.surface()).texture;
}

SDL_Texture* TextureCache::getEnlarged(const Image& image, int factor, bool mirrored) {
    // The factor takes bits 56 to 63 and the mirror flag bit 55, so factor 2 mirrored sets
    // 0x0280000000000000 over the id. Factors must stay below 256 to fit.
    const std::uint64_t key = image.id() | (static_cast<std::uint64_t>(factor) << 56) | (mirrored ? 1ull << 55 : 0ull);
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.texture) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* src = image.surface();
    if (!src || factor < 1) return nullptr;
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, src->w * factor, src->h * factor, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!big) return nullptr;
    for (int y = 0; y < big->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (y / factor) * src->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(big->pixels) + y * big->pitch);
        for (int x = 0; x < big->w; ++x) {
            // With a width of 4 and factor 2, mirrored columns 0 and 1 read source column 3, and
            // column 7 reads column 0.
            const int sx = mirrored ? src->w - 1 - x / factor : x / factor;
            to[x] = from[sx];
        }
    }
    SDL_Texture* texture = create(key, image, big).texture;
    SDL_FreeSurface(big);
    return texture;
}

namespace {
// The art rows of the part, grouped into runs of one kind, in enlarged pixels.
std::vector<RowBand> bandsOf(const SDL_Surface* src, int sx, int sy, int sw, int sh, int factor, bool mirrored) {
    std::vector<RowBand> bands;
    for (int y = 0; y < sh; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (sy + y) * src->pitch) + sx;
        // These start values mark a row without visible pixels: last stays -1, and the columns
        // come out as an empty range with x0 above x1.
        int first = sw, last = -1;
        bool opaque = true;
        for (int x = 0; x < sw; ++x) {
            const Uint32 alpha = row[x] >> 24;  // ARGB8888
            if (alpha != 0) first = std::min(first, x), last = x;
            if (alpha != 0xFF) opaque = false;
        }
        RowBand band;
        band.kind = last < 0 ? RowBand::Kind::Clear : opaque ? RowBand::Kind::Opaque : RowBand::Kind::Mixed;
        band.y0 = y * factor, band.y1 = (y + 1) * factor;
        // Mirroring swaps the ends of the range. With sw = 8, visible columns 2 to 4 and factor 3,
        // the plain range is [6, 15) and the mirrored one [9, 18).
        band.x0 = (mirrored ? sw - 1 - last : first) * factor;
        band.x1 = (mirrored ? sw - first : last + 1) * factor;
        // Neighbouring rows of one kind merge, and the column range widens to cover the visible
        // pixels of all of them.
        if (!bands.empty() && bands.back().kind == band.kind) {
            bands.back().y1 = band.y1;
            bands.back().x0 = std::min(bands.back().x0, band.x0);
            bands.back().x1 = std::max(bands.back().x1, band.x1);
        } else {
            bands.push_back(band);
        }
    }
    return bands;
}
}  // namespace

SDL_Texture* TextureCache::getEnlargedPart(const Image& image, int sx, int sy, int sw, int sh, int factor,
                                           bool mirrored, const std::vector<RowBand>** bands) {
    const ScaledKey key{image.id(), sx, sy, sw, sh, factor, mirrored ? 1 : 0};
    auto it = enlargedParts_.find(key);
    if (it != enlargedParts_.end()) {
        it->second.lastUsed = frame_;
        if (bands) *bands = &it->second.bands;
        return it->second.texture;
    }
    SDL_Surface* src = image.surface();
    // Returning null here leaves *bands unwritten, so callers should check the texture before
    // using the bands.
    if (!src || factor < 1 || sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > src->w || sy + sh > src->h) {
        return nullptr;
    }
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, sw * factor, sh * factor, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!big) return nullptr;
    for (int y = 0; y < big->h; ++y) {
        const auto* from =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (sy + y / factor) * src->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(big->pixels) + y * big->pitch);
        for (int x = 0; x < big->w; ++x) to[x] = from[sx + (mirrored ? sw - 1 - x / factor : x / factor)];
    }
    Entry& entry = enlargedParts_[key];
    entry.lastUsed = frame_;
    entry.texture = makeTexture(big);
    // Classifies the source art, not the enlarged copy, which visits factor * factor times fewer
    // pixels.
    entry.bands = bandsOf(src, sx, sy, sw, sh, factor, mirrored);
    if (bands) *bands = &entry.bands;
    SDL_FreeSurface(big);
    return entry.texture;
}

namespace {
// Destroys entries idle for more than maxIdleFrames and returns the sum of their recorded bytes.
// With a limit of 30, an entry last used in frame 10 goes in frame 41. Stamps come from frame_ and
// never exceed it, so the unsigned subtraction cannot wrap.
template <class Map>
std::size_t dropIdle(Map& entries, std::uint64_t frame, std::uint64_t maxIdleFrames) {
    std::size_t freed = 0;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > maxIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            freed += it->second.bytes;
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    return freed;
}
}  // namespace

// Idle entries go first, so the budget loop below only evicts scaled copies that are still fairly
// recent.
void TextureCache::endFrame(std::uint64_t maxIdleFrames) {
    dropIdle(entries_, frame_, maxIdleFrames);
    dropIdle(enlargedParts_, frame_, maxIdleFrames);
    // Scaled copies follow sizes that tweens change every frame: keep them only briefly.
    scaledBytes_ -= dropIdle(scaled_, frame_, std::min<std::uint64_t>(maxIdleFrames, 30));
    // A size tweened for a second would otherwise keep a copy of every size it passed through.
    while (scaledBytes_ > kScaledBytes) {
        // Each pass scans for the least recently used copy. The budget of 16777216 bytes holds two
        // 1920 x 1080 copies (16588800 bytes) but not three.
        auto oldest = scaled_.end();
        for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
            if (it->second.lastUsed < frame_ && (oldest == scaled_.end() || it->second.lastUsed < oldest->second.lastUsed)) {
                oldest = it;
            }
        }
        // Everything left was drawn this frame, so the total may stay above the budget.
        if (oldest == scaled_.end()) break;
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        scaledBytes_ -= oldest->second.bytes;
        scaled_.erase(oldest);
    }
    // Comes last, because the loop above takes a stamp equal to frame_ to mean "drawn this frame".
    ++frame_;
}

void TextureCache::clear() {
    for (auto& [_, entry] : entries_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    entries_.clear();
    for (auto& [_, entry] : scaled_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    scaled_.clear();
    // Must be reset together with scaled_, or endFrame() would count bytes that no longer exist.
    scaledBytes_ = 0;
    for (auto& [_, entry] : enlargedParts_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    enlargedParts_.clear();
}

}  // namespace engine
