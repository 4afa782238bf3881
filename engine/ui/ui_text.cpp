/*
 * Renders text to an image once, then places that image in a rectangle. drawWidget calls drawText
 * for the shadow and again for the text itself, both with the component's own cache; other widgets
 * can call drawText with a cache they keep. Colour is applied when the image is drawn, so fades
 * need no new rendering.
 */
#include "engine/ui/ui_text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_context.h"
#include "engine/render/image.h"
#include "engine/scene/field_reader.h"

namespace engine {

void UIText::read(FieldReader& reader) {
    reader.field("text", text);
    reader.field("fontSize", fontSize);
    reader.field("bold", bold);
    reader.field("color", color);
    reader.enumField("alignment", alignment,
                     {{"UpperLeft", Alignment::UpperLeft}, {"UpperCenter", Alignment::UpperCenter},
                      {"UpperRight", Alignment::UpperRight}, {"MiddleLeft", Alignment::MiddleLeft},
                      {"MiddleCenter", Alignment::MiddleCenter}, {"MiddleRight", Alignment::MiddleRight},
                      {"LowerLeft", Alignment::LowerLeft}, {"LowerCenter", Alignment::LowerCenter},
                      {"LowerRight", Alignment::LowerRight}});
    reader.field("wrap", wrap);
    reader.field("shadow", shadow);
    if (fontSize <= 0) reader.fail("fontSize", "must be positive");
}

void UIText::drawText(DrawContext& context, Cache& cache, const std::string& text, int fontSize, bool bold,
                      Alignment alignment, bool wrap, const Rect& rect, Color color) {
    if (text.empty() || color.a <= 0.0f) return;
    // The enum runs row by row in threes, so MiddleRight (5) gives column 5 % 3 = 2 and row 5 / 3
    // = 1; reordering Alignment breaks this.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    // 0 stands for no wrapping, so a rectangle narrower than one unit is held at 1 instead of
    // turning its text into unwrapped text.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(rect.width))) : 0;
    // A fresh cache has wrapWidth -1, which no call produces, so the first draw renders. The key
    // is stored even when the image comes back null, so the same text and style are not tried
    // again.
    if (cache.text != text || cache.fontSize != fontSize || cache.bold != bold || cache.wrapWidth != wrapWidth ||
        cache.align != align) {
        cache.image = FontLibrary::renderText(text, fontSize, bold, wrapWidth, align);
        cache.text = text;
        cache.fontSize = fontSize;
        cache.bold = bold;
        cache.wrapWidth = wrapWidth;
        cache.align = align;
    }
    if (!cache.image) return;
    const float w = static_cast<float>(cache.image->width()), h = static_cast<float>(cache.image->height());
    const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) * 0.5f : rect.xMax() - w;
    // Rows count from the top; canvas y is up.
    const float y = row == 0 ? rect.yMax() - h : row == 1 ? rect.y + (rect.height - h) * 0.5f : rect.y;
    context.drawImageCanvas(*cache.image, Rect{std::round(x), std::round(y), w, h}, color);
}

void UIText::drawWidget(DrawContext& context, const Rect& rect, float alpha) {
    if (shadow.a > 0.0f) {
        Color under = shadow;
        under.a *= alpha * color.a;
        // Size 32 gives round(2.29) = 2 units; tiny sizes still get 1.
        const float offset = std::max(1.0f, std::round(static_cast<float>(fontSize) / 14.0f));
        // Canvas y is up: below is minus.
        const Rect below{rect.x + offset, rect.y - offset, rect.width, rect.height};
        drawText(context, cache_, text, fontSize, bold, alignment, wrap, below, under);
    }
    Color c = color;
    c.a *= alpha;
    drawText(context, cache_, text, fontSize, bold, alignment, wrap, rect, c);
}

}  // namespace engine
