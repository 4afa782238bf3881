#pragma once
#include <string>
#include <vector>

#include "tools/artgen/image.h"

namespace artgen {

struct PackRequest {
    std::string name;
    int width = 0, height = 0;
};

struct PackResult {
    int width = 0, height = 0;
    std::vector<PixelRect> rects;  // in the order of the requests
};

// Shelf packing, tallest first, with `padding` clear pixels around and between sprites.
// The result depends only on the requests, so atlases come out the same on every build.
PackResult packRects(const std::vector<PackRequest>& requests, int padding = 1);

}  // namespace artgen
