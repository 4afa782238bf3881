#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

// A rectangle of an image with a pivot. Pixel values are image pixels; the pivot is
// measured from the frame's top-left corner, y down.
struct Sprite {
    std::shared_ptr<Image> image;
    int x = 0, y = 0, w = 0, h = 0;
    Vec2 pivot;
    float pixelsPerUnit = 16.0f;
    // Nine-slice insets (left, top, right, bottom) in pixels; all zero when not sliced.
    int border[4] = {0, 0, 0, 0};
    // Named points (muzzles, hands) in pixels from the top-left, y down; shared, so showing a
    // frame (a copy of its sprite) allocates nothing. Null when the sprite names none.
    std::shared_ptr<const std::map<std::string, Vec2>> points;
    // No transparent pixel: drawn untinted, it may be copied instead of blended.
    bool opaque = false;

    bool valid() const { return image && w > 0 && h > 0; }
    bool sliced() const { return border[0] || border[1] || border[2] || border[3]; }
    Vec2 sizeInUnits() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
    // The whole image as one sprite with its pivot at the centre.
    static Sprite whole(std::shared_ptr<Image> image, float pixelsPerUnit = 16.0f);
};

}  // namespace engine
