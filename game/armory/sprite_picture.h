#pragma once
#include "game/app/asset_ref.h"

namespace engine {
class UIImage;
}  // namespace engine

// Shows the sprite ("atlas:sprite/name") on the image; a reference of another form is logged
// and leaves the image as it was. Nothing for a missing image.
void ShowSprite(engine::UIImage* image, const SpriteRef& sprite);
