/*
 * Places rectangles on horizontal shelves from left to right, opening a new shelf below when the
 * next one would pass a target width derived from the total area.
 */
#include "tools/artgen/atlas_packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace artgen {

PackResult packRects(const std::vector<PackRequest>& requests, int padding) {
    PackResult result;
    result.rects.resize(requests.size());
    if (requests.empty()) return result;

    std::vector<std::size_t> order(requests.size());
    std::iota(order.begin(), order.end(), 0);
    // Falling back to the name gives equal-sized sprites a fixed order, since std::sort does not
    // keep ties in place.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto& ra = requests[a];
        const auto& rb = requests[b];
        if (ra.height != rb.height) return ra.height > rb.height;
        if (ra.width != rb.width) return ra.width > rb.width;
        return ra.name < rb.name;
    });

    // Two 16x16 sprites with padding 1 have area 578, giving a target of 27. The second would end
    // at 35, so it starts a new shelf at y 18 and the sheet becomes 18x35.
    double area = 0;
    int widest = 0;
    for (const auto& r : requests) {
        area += static_cast<double>(r.width + padding) * (r.height + padding);
        widest = std::max(widest, r.width);
    }
    // Aim for a roughly square sheet, never narrower than the widest sprite.
    const int target = std::max(widest + 2 * padding, static_cast<int>(std::ceil(std::sqrt(area * 1.15))) + padding);

    int x = padding, y = padding, shelfHeight = 0, usedWidth = 0;
    for (const std::size_t index : order) {
        const auto& r = requests[index];
        // The first test stops an empty shelf from being closed.
        if (x > padding && x + r.width + padding > target) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        result.rects[index] = {x, y, r.width, r.height};
        x += r.width + padding;
        shelfHeight = std::max(shelfHeight, r.height);
        usedWidth = std::max(usedWidth, x);
    }
    result.width = usedWidth;
    result.height = y + shelfHeight + padding;
    return result;
}

}  // namespace artgen
