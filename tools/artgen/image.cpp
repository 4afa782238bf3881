/*
 * Keeps pixels row by row in one array and builds the whole-picture operations on top of it. Those
 * operations reach pixels through at, set and blend, which check the bounds, so the copying loops
 * need no checks of their own. The transforms return a new picture and leave the source alone,
 * while blit and the in-place outline change the picture they are given.
 */
#include "tools/artgen/image.h"

#include <algorithm>

namespace artgen {

// Negative sizes become 0. The pixel count uses the clamped members, which works because _width
// and _height are declared before _pixels and so are initialised first.
Image::Image(int width, int height, Rgba fill)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), fill) {}

Rgba Image::at(int x, int y) const {
    if (!contains(x, y)) return {};
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

void Image::set(int x, int y, Rgba colour) {
    if (!contains(x, y)) return;
    _pixels[static_cast<std::size_t>(y) * _width + x] = colour;
}

void Image::blend(int x, int y, Rgba colour) {
    if (!contains(x, y) || colour.a == 0) return;
    if (colour.a == 255) {
        set(x, y, colour);
        return;
    }
    const Rgba under = at(x, y);
    const int sa = colour.a;
    // The share of the lower pixel that still shows: alpha 128 over an opaque pixel gives 255 *
    // 127 / 255 = 127, so outA is 255 again.
    const int da = under.a * (255 - sa) / 255;
    const int outA = sa + da;
    // Colours are not premultiplied, so each side is weighted by its alpha and the sum divided by
    // the total. outA cannot be 0, because a clear colour has already returned.
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * sa + d * da) / outA); };
    set(x, y, {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
               static_cast<std::uint8_t>(outA)});
}

void Image::blit(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) blend(dx + x, dy + y, src.at(x, y));
}

Image Image::mirrored() const {
    Image out(_width, _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) out.set(_width - 1 - x, y, at(x, y));
    return out;
}

Image Image::flipped() const {
    Image out(_width, _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) out.set(x, _height - 1 - y, at(x, y));
    return out;
}

// Repeats pixels without smoothing: with factor 3, output columns 0 to 2 all read source column 0.
// Factors below 1 count as 1.
Image Image::scaled(int factor) const {
    factor = std::max(1, factor);
    Image out(_width * factor, _height * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set(x, y, at(x / factor, y / factor));
    return out;
}

// The rectangle may reach past the picture; that part comes out clear.
Image Image::cropped(const PixelRect& rect) const {
    Image out(rect.w, rect.h);
    for (int y = 0; y < rect.h; ++y)
        for (int x = 0; x < rect.w; ++x) out.set(x, y, at(rect.x + x, rect.y + y));
    return out;
}

std::optional<PixelRect> Image::opaqueBounds() const {
    // The limits start inside out, so the first visible pixel sets all four, and a maxX still at
    // -1 means there was none.
    int minX = _width, minY = _height, maxX = -1, maxY = -1;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            if (at(x, y).isClear()) continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    if (maxX < 0) return std::nullopt;
    // Both limits are inclusive, hence the + 1: columns 2 to 5 are 4 wide.
    return PixelRect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

namespace {

bool touchesShape(const Image& image, int x, int y) {
    return !image.at(x - 1, y).isClear() || !image.at(x + 1, y).isClear() ||
           !image.at(x, y - 1).isClear() || !image.at(x, y + 1).isClear();
}

}  // namespace

Image withOutline(const Image& image, Rgba colour) {
    // The extra pixel on each side gives shapes that touch the edge room for their line.
    Image out(image.width() + 2, image.height() + 2);
    out.blit(image, 1, 1);
    outlineInPlace(out, colour);
    return out;
}

void outlineInPlace(Image& image, Rgba colour) {
    // Neighbours are looked up in an untouched copy. In the picture being changed, fresh outline
    // pixels would count as shape and the line would spread as the scan goes on.
    const Image before = image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (before.at(x, y).isClear() && touchesShape(before, x, y)) image.set(x, y, colour);
}

}  // namespace artgen
