/*
 * Resolves a choice of atlas sprite, image file or plain shape into one cached Sprite and draws it
 * with the entity's transform. Resolution is lazy after read(), which only clears resolvedOnce_;
 * the first resolvedSprite() call, usually from draw(), then does the lookup. The setters fill the
 * cache at once, so later draws reuse it.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/platform/paths.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/field_reader.h"

namespace engine {

void SpriteRenderer::read(FieldReader& reader) {
    reader.field("atlas", atlas);
    reader.field("sprite", sprite);
    reader.field("texture", texture);
    reader.enumField("shape", shape, {{"None", Shape::None}, {"Square", Shape::Square}, {"Circle", Shape::Circle}});
    reader.field("size", size);
    reader.field("color", color);
    float alpha = opacity_;
    if (reader.field("opacity", alpha)) opacity_ = alpha;
    reader.field("flipX", flipX);
    reader.field("flipY", flipY);
    readSorting(reader);
    // The test is on the text alone, so even a plain file name such as "a..b.png" is refused.
    if (texture.find("..") != std::string::npos || (!texture.empty() && texture.front() == '/')) {
        reader.fail("texture", "must be a path inside the assets directory");
    }
    resolvedOnce_ = false;
}

// The first non-empty source wins: atlas, then texture, then shape. An atlas that lacks the sprite
// leaves the result invalid and does not fall back to the other two.
void SpriteRenderer::resolve() {
    resolvedOnce_ = true;
    resolved_ = Sprite{};
    if (!atlas.empty()) {
        if (const Sprite* s = SpriteAtlasLibrary::find(atlas, sprite)) resolved_ = *s;
    } else if (!texture.empty()) {
        // Shared by all renderers and kept until the program ends, so each path is loaded once. A
        // failed load leaves a null entry, which the next resolve() tries again.
        static std::map<std::string, std::shared_ptr<Image>> loaded;
        auto& image = loaded[texture];
        if (!image) image = Image::load(Paths::asset(texture));
        if (image) resolved_ = Sprite::whole(image);
    } else if (shape == Shape::Square) {
        resolved_ = Sprite::whole(Image::whiteSquare());
    } else if (shape == Shape::Circle) {
        resolved_ = Sprite::whole(Image::whiteCircle());
    }
    // Shapes and loose textures are as big as asked, one unit when no size is given.
    if (resolved_.valid() && atlas.empty()) {
        const Vec2 want = (size.x > 0.0f && size.y > 0.0f) ? size : Vec2{1.0f, 1.0f};
        // Only the width sets the density: a 64 x 64 image with size (2, 1) gets 32 pixels per
        // unit, and draw() corrects the height.
        resolved_.pixelsPerUnit = resolved_.w / want.x;
    }
}

bool SpriteRenderer::setSprite(const std::string& name) {
    sprite = name;
    resolve();
    return resolved_.valid();
}

// Bypasses the name fields, which keep their old values; a later read() or change by name replaces
// this sprite.
void SpriteRenderer::setSprite(const Sprite& s) {
    resolved_ = s;
    resolvedOnce_ = true;
}

const Sprite* SpriteRenderer::resolvedSprite() {
    if (!resolvedOnce_) resolve();
    return resolved_.valid() ? &resolved_ : nullptr;
}

void SpriteRenderer::draw(DrawContext& context) {
    const Sprite* s = resolvedSprite();
    if (!s) return;
    const Entity& e = entity();
    Vec2 scale = e.lossyScale();
    // A flip negates the scale, so it cancels out on an entity that is already mirrored along that
    // axis.
    if (flipX) scale.x = -scale.x;
    if (flipY) scale.y = -scale.y;
    // A shape or texture stretched to a size of another aspect scales its height apart.
    if (atlas.empty() && size.x > 0.0f && size.y > 0.0f) {
        // For the 64 x 64 image with size (2, 1) the factor is 1 * 32 / 64 = 0.5, giving half the
        // height.
        scale.y *= (size.y * s->pixelsPerUnit) / s->h;
    }
    Color tint = color;
    tint.a *= opacity_;
    context.drawSprite(*s, e.position(), scale, e.rotation(), tint);
}

// An atlas prefix stays in force: after "hero:run1", a plain "run2" is looked up in "hero" as
// well.
void SpriteRenderer::setSpriteName(const std::string& spriteName) {
    const auto colon = spriteName.find(':');
    if (colon != std::string::npos && spriteName.compare(0, colon, atlas) != 0) {
        atlas = spriteName.substr(0, colon);
        resolvedOnce_ = false;
    }
    // Assigned in place: frames of an animation are shown without allocating.
    if (colon == std::string::npos) {
        sprite.assign(spriteName);
    } else {
        sprite.assign(spriteName, colon + 1);
    }
    resolve();
}

}  // namespace engine
