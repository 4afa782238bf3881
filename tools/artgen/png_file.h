#pragma once
#include <string>

#include "tools/artgen/image.h"

namespace artgen {

// Writes an RGBA PNG; false when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace artgen
