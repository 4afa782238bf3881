/*
 * Fits the canvas into a window and converts points between the two. `computeLetterbox` fixes the
 * box, and the conversions go through fractions of it, flipping y because window y runs down and
 * canvas y runs up.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox computeLetterbox(int windowWidth, int windowHeight, int canvasWidth, int canvasHeight) {
    Letterbox box;
    box.canvasWidth = std::max(1, canvasWidth);
    box.canvasHeight = std::max(1, canvasHeight);
    if (windowWidth <= 0 || windowHeight <= 0) {
        box.x = std::max(0, windowWidth) * 0.5f;
        box.y = std::max(0, windowHeight) * 0.5f;
        box.width = box.height = box.scale = 0.0f;
        return box;
    }
    // The tighter axis decides: a 1920 x 1200 window gives min(1.5, 1.67) = 1.5, so the box is
    // 1920 x 1080 with y = 60.
    box.scale = std::min(static_cast<float>(windowWidth) / box.canvasWidth,
                         static_cast<float>(windowHeight) / box.canvasHeight);
    // Whole pixels, so the canvas edges do not shimmer between frames.
    box.width = std::round(box.canvasWidth * box.scale);
    box.height = std::round(box.canvasHeight * box.scale);
    box.x = std::floor((windowWidth - box.width) * 0.5f);
    box.y = std::floor((windowHeight - box.height) * 0.5f);
    return box;
}

Vec2 Letterbox::windowToCanvas(Vec2 p) const {
    // A box without area would divide by zero here.
    if (width <= 0.0f || height <= 0.0f) return {canvasWidth * 0.5f, canvasHeight * 0.5f};
    const float u = (p.x - x) / width;
    const float v = (p.y - y) / height;
    return {u * canvasWidth, (1.0f - v) * canvasHeight};
}

Vec2 Letterbox::canvasToWindow(Vec2 c) const {
    return {x + c.x / canvasWidth * width, y + (1.0f - c.y / canvasHeight) * height};
}

// Right and bottom edges are excluded, so a box 1920 wide at x = 0 ends before 1920.
bool Letterbox::insideCanvas(Vec2 p) const {
    return width > 0.0f && p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
}

}  // namespace engine
