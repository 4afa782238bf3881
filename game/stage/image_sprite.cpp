/*
 * Splits a picture reference at its first colon and hands both halves to the image.
 */
#include "game/stage/image_sprite.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_image.h"

bool ShowSprite(engine::UIImage& image, const std::string& spriteRef) {
    const auto colon = spriteRef.find(':');
    // An empty half is refused as well, as in ":gold" or "ui:".
    if (colon == std::string::npos || colon == 0 || colon + 1 == spriteRef.size()) {
        engine::Log::error(image.entity().path() + ": picture '" + spriteRef + "' is not \"atlas:sprite\"");
        return false;
    }
    // "ui:icons/gold" has its colon at index 2, giving "ui" and "icons/gold".
    image.setSprite(spriteRef.substr(0, colon), spriteRef.substr(colon + 1));
    return true;
}
