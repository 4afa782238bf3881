#pragma once
#include <string>

namespace engine {
class UIImage;
}

// Puts the sprite named "atlas:sprite/name" on the image. False (logged, the image left as it
// was) for a name without its atlas.
bool ShowSprite(engine::UIImage& image, const std::string& spriteRef);
