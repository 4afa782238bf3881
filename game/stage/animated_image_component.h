#pragma once
#include <string>

#include "engine/animation/sprite_target.h"
#include "engine/core/component.h"

// Lets an animator on a UI entity show its clip frames on that entity's image, from the
// image's own atlas.
class AnimatedImageComponent : public engine::Component, public engine::ISpriteTarget {
public:
    void setSpriteName(const std::string& spriteName) override;
};
