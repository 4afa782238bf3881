#pragma once
#include <string>
#include <vector>

#include "tools/artgen/art_document.h"
#include "tools/artgen/image.h"

namespace artgen {

struct SheetItem {
    std::string name;
    Image image;
    IntPoint pivot;
};

struct SheetOptions {
    int scale = 4;
    int maxWidth = 1800;
    bool markPivots = false;
};

// Lays every picture out at `scale`, grouped under its folder name ("soldier/body/Default"),
// each labelled with the rest of its name, on a checkerboard that shows clear pixels.
Image makeContactSheet(const std::vector<SheetItem>& items, const SheetOptions& options);

// Writes text with the built-in bitmap font; returns the width used.
int drawText(Image& image, int x, int y, const std::string& text, Rgba colour, int scale);
int textWidth(const std::string& text, int scale);

}  // namespace artgen
