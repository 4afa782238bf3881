#include "engine/render/texture_cache.h"

#include <SDL.h>

#include "engine/platform/log.h"
#include "engine/render/image.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() { clear(); }

TextureCache::Entry& TextureCache::create(std::uint64_t key, const Image&, SDL_Surface* pixels) {
    auto& entry = entries_[key];
    entry.lastUsed = frame_;
    if (!entry.texture && pixels) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
        if (!entry.texture) {
            Log::error(std::string("Cannot make a texture: ") + SDL_GetError());
        } else {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    return entry;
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
            const int sx = mirrored ? src->w - 1 - x / factor : x / factor;
            to[x] = from[sx];
        }
    }
    SDL_Texture* texture = create(key, image, big).texture;
    SDL_FreeSurface(big);
    return texture;
}

void TextureCache::endFrame(std::uint64_t maxIdleFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > maxIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

void TextureCache::clear() {
    for (auto& [_, entry] : entries_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    entries_.clear();
}

}  // namespace engine
