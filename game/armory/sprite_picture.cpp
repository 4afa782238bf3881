/*
 * Splits a sprite reference at its first colon, so "ui:box/red" gives atlas "ui" and sprite
 * "box/red"; a second colon would stay in the sprite's name.
 */
#include "game/armory/sprite_picture.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_image.h"

void ShowSprite(engine::UIImage* image, const SpriteRef& sprite) {
    if (!image) return;
    const auto colon = sprite.name.find(':');
    if (colon == std::string::npos) {
        engine::Log::error(image->entity().path() + ": picture '" + sprite.name + "' is not \"atlas:sprite\"");
        return;
    }
    image->setSprite(sprite.name.substr(0, colon), sprite.name.substr(colon + 1));
}
