#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace artgen {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
    bool isClear() const { return a == 0; }
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// A plain RGBA picture; reads outside return clear pixels, writes outside are ignored,
// so drawing code can spill over the edges without checks.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba colour);
    // Source-over blend of one pixel.
    void blend(int x, int y, Rgba colour);
    const std::vector<Rgba>& pixels() const { return _pixels; }

    // Draws src with its top-left corner at (dx, dy), blending over what is there.
    void blit(const Image& src, int dx, int dy);

    Image mirrored() const;
    Image flipped() const;
    Image scaled(int factor) const;
    Image cropped(const PixelRect& rect) const;
    // Smallest rectangle holding every pixel that is not fully clear; none for a clear image.
    std::optional<PixelRect> opaqueBounds() const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Rgba> _pixels;
};

// Surrounds every shape with a one pixel line of the given colour (on the four sides of each
// pixel, never diagonally). The result is one pixel larger on every side.
Image withOutline(const Image& image, Rgba colour);

// The same pass inside the image's own bounds.
void outlineInPlace(Image& image, Rgba colour);

}  // namespace artgen
