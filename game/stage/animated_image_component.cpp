/*
 * Passes the frame name to the entity's image, keeping its atlas; without an image, nothing
 * happens.
 */
#include "game/stage/animated_image_component.h"

#include "engine/core/entity.h"
#include "engine/ui/ui_image.h"

void AnimatedImageComponent::setSpriteName(const std::string& spriteName) {
    if (auto* image = entity().getComponent<engine::UIImage>()) image->setSprite(image->atlas, spriteName);
}
