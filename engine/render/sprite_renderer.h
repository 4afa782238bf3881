#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/animation/sprite_target.h"
#include "engine/core/opacity.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws one sprite at its entity: from an atlas by name, from an image file, or a plain
// shape. The entity's world scale sizes and mirrors it (negative x flips), its rotation
// turns it about the pivot.
class SpriteRenderer : public Drawable2D, public IOpacity, public ISpriteTarget {
public:
    enum class Shape { None, Square, Circle };

    std::string atlas;
    std::string sprite;
    std::string texture;  // an image file under the assets directory
    Shape shape = Shape::None;
    Vec2 size;            // world units of a shape or a texture; zero keeps the art's size
    Color color;
    bool flipX = false;
    bool flipY = false;

    void read(FieldReader& reader) override;
    void draw(DrawContext& context) override;

    float opacity() const override { return opacity_; }
    void setOpacity(float opacity) override { opacity_ = opacity; }

    // Animation frames: a sprite of the same atlas, or "atlas:sprite" from another one.
    void setSpriteName(const std::string& spriteName) override;
    // Shows another sprite of the same atlas (animation frames); false when it is unknown.
    bool setSprite(const std::string& name);
    void setSprite(const Sprite& sprite);
    // The sprite that will be drawn, or nullptr.
    const Sprite* resolvedSprite();

private:
    void resolve();
    Sprite resolved_;
    bool resolvedOnce_ = false;
    float opacity_ = 1.0f;
};

}  // namespace engine
