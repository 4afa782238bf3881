#pragma once
#include <memory>
#include <string>

#include "engine/core/opacity.h"
#include "engine/render/font_library.h"
#include "engine/ui/ui_widget.h"

namespace engine {

class Image;

// A text in the element's rectangle, with one of nine alignments, wrapped at the
// rectangle's width unless wrapping is off (lines then break only at '\n').
class UIText : public UIWidget, public IOpacity {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    std::string text;
    int fontSize = 32;
    bool bold = false;
    Color color;
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;
    // Drawn under the text, a little below and to the right, to keep it readable on any
    // background; none while its alpha is 0.
    Color shadow{0.0f, 0.0f, 0.0f, 0.0f};

    void read(FieldReader& reader) override;
    void drawWidget(DrawContext& context, const Rect& rect, float alpha) override;

    void setText(std::string value) { text = std::move(value); }
    float opacity() const override { return color.a; }
    void setOpacity(float opacity) override { color.a = opacity; }

    // Draws `text` in `rect` with the given style, caching the rendered pixels in `cache`.
    struct Cache {
        std::shared_ptr<Image> image;
        std::string text;
        int fontSize = 0;
        bool bold = false;
        int wrapWidth = -1;
        TextAlign align = TextAlign::Left;
    };
    static void drawText(DrawContext& context, Cache& cache, const std::string& text, int fontSize, bool bold,
                         Alignment alignment, bool wrap, const Rect& rect, Color color);

private:
    Cache cache_;
};

}  // namespace engine
