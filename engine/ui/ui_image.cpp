/*
 * Draws a tinted sprite or, without one, a block of colour. The sprite is looked up by its two
 * names on first use and the result is kept, so a draw normally costs no lookup. Reading fields or
 * setting new names clears that result.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"

namespace engine {

void UIImage::read(FieldReader& reader) {
    reader.field("atlas", atlas);
    reader.field("sprite", sprite);
    reader.field("color", color);
    reader.enumField("imageType", type, {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}});
    reader.field("preserveAspect", preserveAspect);
    reader.field("raycastTarget", raycastTarget);
    resolvedOnce_ = false;
}

void UIImage::setSprite(const std::string& atlasName, const std::string& spriteName) {
    atlas = atlasName;
    sprite = spriteName;
    resolvedOnce_ = false;
}

// Bypasses the atlas lookup: marking the sprite as resolved makes drawWidget use it even while the
// atlas name is empty.
void UIImage::setSprite(const Sprite& s) {
    resolved_ = s;
    resolvedOnce_ = true;
}

const Sprite* UIImage::resolved() {
    if (!resolvedOnce_) {
        // Set before the lookup, so a miss is remembered too and is not retried on every draw.
        resolvedOnce_ = true;
        resolved_ = Sprite{};
        if (!atlas.empty() && !sprite.empty()) {
            if (const Sprite* s = SpriteAtlasLibrary::find(atlas, sprite)) resolved_ = *s;
        }
    }
    return resolved_.valid() ? &resolved_ : nullptr;
}

void UIImage::drawWidget(DrawContext& context, const Rect& rect, float alpha) {
    Color tint = color;
    if (const UIButton* button = entity().getComponent<UIButton>()) tint = multiply(tint, button->currentTint());
    tint.a *= alpha;
    if (tint.a <= 0.0f) return;
    const bool wantsSprite = !atlas.empty() || resolvedOnce_;
    const Sprite* s = wantsSprite ? resolved() : nullptr;
    if (!s) {
        // No art (or missing art): a plain colour block keeps the layout visible.
        context.fillCanvas(rect, tint);
        return;
    }
    if (type == Type::Sliced) return context.drawSlicedCanvas(*s, rect, tint);
    Rect target = rect;
    if (preserveAspect && s->w > 0 && s->h > 0) {
        // The smaller ratio fits both sides: a 100 x 50 sprite in a 200 x 200 box gets scale 2,
        // becomes 200 x 100 and sits 50 units above the bottom edge.
        const float scale = std::min(rect.width / s->w, rect.height / s->h);
        target.width = s->w * scale;
        target.height = s->h * scale;
        target.x = rect.x + (rect.width - target.width) * 0.5f;
        target.y = rect.y + (rect.height - target.height) * 0.5f;
    }
    context.drawSpriteCanvas(*s, target, tint);
}

}  // namespace engine
