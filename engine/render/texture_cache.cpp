#include "engine/render/texture_cache.h"

#include <SDL.h>

#include "engine/platform/log.h"
#include "engine/render/image.h"

namespace engine {

TextureCache::~TextureCache() { clear(); }

SDL_Texture* TextureCache::get(const Image& image) {
    auto& entry = entries_[image.id()];
    entry.lastUsed = frame_;
    if (!entry.texture && image.surface()) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, image.surface());
        if (!entry.texture) {
            Log::error(std::string("Cannot make a texture: ") + SDL_GetError());
        } else {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
    }
    return entry.texture;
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
