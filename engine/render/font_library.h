#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Image;

enum class TextAlign { Left, Center, Right };

// The game's fonts (DejaVu Sans, regular and bold) by pixel size, opened on first use.
class FontLibrary {
public:
    // nullptr (reported once) when the font cannot be opened.
    static TTF_Font* get(int pixelSize, bool bold = false);
    // White text on transparent pixels; lines broken at '\n' and, when wrapWidth > 0, at
    // spaces to fit that width. nullptr for empty text or when no font is available.
    static std::shared_ptr<Image> renderText(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                             TextAlign align);
    // Size of the rendered text in pixels (zero when it cannot be rendered).
    static Vec2 measure(const std::string& text, int pixelSize, bool bold, int wrapWidth);
    // Overrides the font files (tests, other platforms).
    static void setFontFiles(const std::string& regular, const std::string& bold);
    // Closes every open font and stops the font library (when it was started here); the next
    // use opens them again. The application calls it when it ends.
    static void shutdown();
};

}  // namespace engine
