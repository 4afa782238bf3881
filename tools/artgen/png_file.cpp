/*
 * Passes an image's pixel array to stb_image_write as four bytes per pixel; the library's code is
 * compiled in here as static functions.
 */
#include "tools/artgen/png_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace artgen {

bool writePng(const std::string& path, const Image& image) {
    // An empty image counts as a failure and no file is written.
    if (image.empty()) return false;
    static_assert(sizeof(Rgba) == 4, "pixels are written as packed RGBA bytes");
    return stbi_write_png(path.c_str(), image.width(), image.height(), 4, image.pixels().data(),
                          image.width() * 4) != 0;
}

}  // namespace artgen
