/*
 * Owns 32-bit surfaces and builds the few white shapes that drawing code tints. Loaded, rendered
 * and generated pixels all pass through `adopt`, so the code that reads pixels here can assume
 * ARGB8888. The built-in shapes are made on first request and then shared.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

#include "engine/platform/log.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextImageId{1};

SDL_Surface* newSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

void putAlpha(SDL_Surface* s, int x, int y, float alpha) {
    // The pitch is in bytes and may exceed the row's pixel data, so the row is found through a
    // byte pointer before indexing by pixel.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    // Adding 0.5 rounds to nearest: alpha 0.5 becomes 128.
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    row[x] = (a << 24) | 0x00FFFFFFu;
}

std::shared_ptr<Image> makeRound(int size, float innerRatio) {
    SDL_Surface* s = newSurface(size, size);
    if (!s) return nullptr;
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres, which keeps the shape symmetric: at size
            // 64, columns 0 and 63 lie at -31.5 and +31.5.
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            const float r = std::sqrt(dx * dx + dy * dy) / radius;
            float a;
            // A ratio of 1 gives a hard-edged disc and must skip the other branch, which would
            // divide by zero.
            if (innerRatio >= 1.0f) {
                a = r <= 1.0f ? 1.0f : 0.0f;
            } else {
                float t = std::clamp((r - innerRatio) / (1.0f - innerRatio), 0.0f, 1.0f);
                // Smoothstep, flat at both ends so no ring shows. With inner ratio 0, r = 0.25
                // gives alpha 0.84 and r = 0.5 gives 0.5.
                a = 1.0f - t * t * (3.0f - 2.0f * t);
            }
            putAlpha(s, x, y, a);
        }
    }
    return Image::adopt(s);
}
}  // namespace

Image::Image(SDL_Surface* surface) : surface_(surface), id_(nextImageId++) {}

Image::~Image() { SDL_FreeSurface(surface_); }

// The caller must not use or free the surface afterwards, even when null comes back: a failed
// conversion has already freed it.
std::shared_ptr<Image> Image::adopt(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    return std::shared_ptr<Image>(new Image(surface));
}

std::shared_ptr<Image> Image::load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::error("Cannot load image " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return adopt(loaded);
}

std::shared_ptr<Image> Image::whiteSquare() {
    static std::shared_ptr<Image> square = [] {
        SDL_Surface* s = newSurface(16, 16);
        if (s) SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
        return adopt(s);
    }();
    return square;
}

std::shared_ptr<Image> Image::whiteCircle() {
    static std::shared_ptr<Image> circle = makeRound(64, 1.0f);
    return circle;
}

std::shared_ptr<Image> Image::radialGradient(float innerRatio) {
    // One texture per 1/32 step of the ratio is indistinguishable and keeps the cache small.
    static std::map<int, std::shared_ptr<Image>> cache;
    // Ratios 0.5 and 0.51 both round to key 16 and share the image built for 0.5. Clamping limits
    // the cache to 33 entries.
    const int key = static_cast<int>(std::round(std::clamp(innerRatio, 0.0f, 1.0f) * 32.0f));
    auto& slot = cache[key];
    if (!slot) slot = makeRound(128, key / 32.0f);
    return slot;
}

// Reads pixels until the first one that is not opaque, so a fully opaque rectangle costs a
// complete scan.
bool Image::opaqueIn(int x, int y, int w, int h) const {
    if (!surface_ || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > surface_->w || y + h > surface_->h) return false;
    for (int row = y; row < y + h; ++row) {
        const auto* pixels = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch);
        for (int col = x; col < x + w; ++col) {
            if ((pixels[col] >> 24) != 0xFF) return false;  // ARGB8888
        }
    }
    return true;
}

int Image::width() const { return surface_ ? surface_->w : 0; }
int Image::height() const { return surface_ ? surface_->h : 0; }

}  // namespace engine
