#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

// Pixels in memory (32-bit ARGB), shared by the sprites cut from them. Each image has a
// unique id that never repeats, so renderers can cache a texture per image.
class Image {
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Takes ownership of the surface (converted to ARGB8888); nullptr stays nullptr.
    static std::shared_ptr<Image> adopt(SDL_Surface* surface);
    // A PNG (or any format the image loader knows); nullptr and an error line on failure.
    static std::shared_ptr<Image> load(const std::string& path);
    // Solid white shapes and the soft round gradient used by lights and particles.
    static std::shared_ptr<Image> whiteSquare();
    static std::shared_ptr<Image> whiteCircle();
    // White, alpha 1 inside innerRatio of the radius, falling smoothly to 0 at the edge.
    static std::shared_ptr<Image> radialGradient(float innerRatio);

    SDL_Surface* surface() const { return surface_; }
    // Whether every pixel of the rectangle is fully opaque (false outside the image).
    bool opaqueIn(int x, int y, int w, int h) const;
    int width() const;
    int height() const;
    std::uint64_t id() const { return id_; }

private:
    explicit Image(SDL_Surface* surface);
    SDL_Surface* surface_;
    std::uint64_t id_;
};

}  // namespace engine
