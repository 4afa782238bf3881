#pragma once
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tools/artgen/art_document.h"
#include "tools/artgen/image.h"
#include "tools/artgen/palette.h"

namespace artgen {

struct BuiltSprite {
    Image image;
    IntPoint pivot;  // pixels from the top-left corner, y down
    std::map<std::string, IntPoint> points;
    std::optional<std::array<int, 4>> border;
    bool outline = false;
    Rgba outlineColour;
    bool trim = false;
};

// Turns definitions into pictures on demand, each once. "raw" is the picture before the
// outline and trim passes (what derived sprites start from); "finished" is what gets packed.
class SpriteBuilder {
public:
    SpriteBuilder(const Palette& palette, const ArtDocument& document);

    const BuiltSprite& raw(const std::string& name, const SourceLocation& askedFrom);
    const BuiltSprite& finished(const std::string& name, const SourceLocation& askedFrom);

    // Palette colour of every swapped symbol, mapped to the colour of its replacement.
    std::map<std::uint32_t, Rgba> swapColours(const std::string& swapName, const SourceLocation& where) const;

    const Palette& palette() const { return _palette; }

private:
    BuiltSprite build(const SpriteDefinition& definition);

    const Palette& _palette;
    const ArtDocument& _document;
    std::map<std::string, BuiltSprite> _raw;
    std::map<std::string, BuiltSprite> _finished;
    std::set<std::string> _inProgress;
};

std::uint32_t packColour(Rgba colour);
Image applySwap(const Image& image, const std::map<std::uint32_t, Rgba>& colours);
Image imageFromRows(const std::vector<std::string>& rows, const Palette& palette, const SourceLocation& where);

}  // namespace artgen
