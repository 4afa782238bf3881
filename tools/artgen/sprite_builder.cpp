/*
 * Builds sprites by name and caches both stages of the work. A request for a finished sprite first
 * obtains the raw one, which is painted from grid rows or draw commands or copied from another
 * sprite's raw result, and then transformed and adjusted by its settings. Outline and trim are
 * applied to a copy afterwards, so sprites derived from it do not inherit baked-in edges. Steps
 * that move or resize the picture shift pivot and named points with it. Bad definitions end in an
 * ArtError that carries a source location.
 */
#include "tools/artgen/sprite_builder.h"

#include "tools/artgen/draw_ops.h"

namespace artgen {

// Puts red in the highest byte and alpha in the lowest, so that a colour can serve as a map key: r
// 255, g 0, b 0, a 255 gives 0xFF0000FF.
std::uint32_t packColour(Rgba c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

Image applySwap(const Image& image, const std::map<std::uint32_t, Rgba>& colours) {
    if (colours.empty()) return image;
    Image out = image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Looks up the untouched input, so a pixel is replaced at most once and a pair such as
            // a to b and b to a exchanges the two colours. Alpha is part of the key and must match
            // too.
            const auto it = colours.find(packColour(image.at(x, y)));
            if (it != colours.end()) out.set(x, y, it->second);
        }
    return out;
}

// Needs at least one row, because the first row sets the width that the others must match.
Image imageFromRows(const std::vector<std::string>& rows, const Palette& palette, const SourceLocation& where) {
    const int width = static_cast<int>(rows.front().size());
    Image image(width, static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const SourceLocation rowWhere{where.file, where.line + static_cast<int>(y)};
        if (static_cast<int>(rows[y].size()) != width)
            throw ArtError(rowWhere, "grid row is " + std::to_string(rows[y].size()) + " wide, the first row is " +
                                         std::to_string(width));
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const auto colour = palette.bySymbol(rows[y][x]);
            if (!colour) throw ArtError(rowWhere, std::string("'") + rows[y][x] + "' is not a palette symbol");
            image.set(static_cast<int>(x), static_cast<int>(y), *colour);
        }
    }
    return image;
}

// Palette and document are kept as references, so both must outlive the builder.
SpriteBuilder::SpriteBuilder(const Palette& palette, const ArtDocument& document)
    : _palette(palette), _document(document) {}

std::map<std::uint32_t, Rgba> SpriteBuilder::swapColours(const std::string& swapName,
                                                         const SourceLocation& where) const {
    std::map<std::uint32_t, Rgba> colours;
    for (const auto& [from, to] : _document.resolveSwap(swapName, where)) {
        const auto fromColour = _palette.bySymbol(from);
        const auto toColour = _palette.bySymbol(to);
        if (!fromColour) throw ArtError(where, std::string("swap uses '") + from + "', which is not a palette symbol");
        if (!toColour) throw ArtError(where, std::string("swap uses '") + to + "', which is not a palette symbol");
        // The key is the colour and not the symbol. Two symbols that share a colour therefore
        // share one entry, and the later replacement wins.
        colours[packColour(*fromColour)] = *toColour;
    }
    return colours;
}

const BuiltSprite& SpriteBuilder::raw(const std::string& name, const SourceLocation& askedFrom) {
    if (const auto it = _raw.find(name); it != _raw.end()) return it->second;
    const SpriteDefinition* definition = _document.findSprite(name);
    if (!definition) throw ArtError(askedFrom, "unknown sprite '" + name + "'");
    // The name stays in the set while build() runs, and build() calls raw() again for a derived
    // sprite. If A derives from B and B from A, the second request for A fails to insert and
    // throws instead of recursing without end.
    if (!_inProgress.insert(name).second) throw ArtError(askedFrom, "sprite '" + name + "' is made from itself");
    BuiltSprite built = build(*definition);
    _inProgress.erase(name);
    // Nested builds may have added entries by now. Map nodes do not move on insertion, so
    // references handed out earlier stay valid.
    return _raw.emplace(name, std::move(built)).first->second;
}

BuiltSprite SpriteBuilder::build(const SpriteDefinition& def) {
    BuiltSprite sprite;
    switch (def.kind) {
        case SpriteKind::Grid:
            sprite.image = imageFromRows(def.rows, _palette, def.firstRow);
            sprite.pivot = {sprite.image.width() / 2, sprite.image.height() / 2};
            sprite.outline = def.fileOutline;
            sprite.outlineColour = _palette.resolve(def.fileOutlineColour, def.where);
            sprite.trim = def.fileTrim;
            break;
        case SpriteKind::Draw: {
            sprite.image = Image(def.width, def.height);
            PaintContext context{_palette, *this};
            for (const auto& command : def.commands) paint(sprite.image, command, context);
            sprite.pivot = {def.width / 2, def.height / 2};
            sprite.outline = def.fileOutline;
            sprite.outlineColour = _palette.resolve(def.fileOutlineColour, def.where);
            sprite.trim = def.fileTrim;
            break;
        }
        case SpriteKind::Derive:
            // Copies the source's raw result, so the changes below leave the cached one alone.
            // Pivot, points, border, outline and trim come along as defaults.
            sprite = raw(def.source, def.where);
            break;
    }

    // The order matters: swap, mirror, flip and offset come first and the settings last, so
    // coordinates given in the settings refer to the already transformed picture.
    const SpriteTransform& t = def.transform;
    if (!t.swap.empty()) sprite.image = applySwap(sprite.image, swapColours(t.swap, def.where));
    const int w = sprite.image.width();
    const int h = sprite.image.height();
    if (t.mirror) {
        sprite.image = sprite.image.mirrored();
        // Pivot and points are reflected within the width: in a 16 pixel wide sprite, x 4 becomes
        // 12. The horizontal border insets trade places for the same reason.
        sprite.pivot.x = w - sprite.pivot.x;
        for (auto& [_, p] : sprite.points) p.x = w - p.x;
        if (sprite.border) std::swap((*sprite.border)[0], (*sprite.border)[2]);
    }
    if (t.flip) {
        sprite.image = sprite.image.flipped();
        sprite.pivot.y = h - sprite.pivot.y;
        for (auto& [_, p] : sprite.points) p.y = h - p.y;
        if (sprite.border) std::swap((*sprite.border)[1], (*sprite.border)[3]);
    }
    // Moving the picture by (dx, dy) against its pivot is the same as moving the pivot back.
    sprite.pivot.x -= t.offset.x;
    sprite.pivot.y -= t.offset.y;

    const SpriteSettings& s = def.settings;
    if (s.pivot) sprite.pivot = *s.pivot;
    for (const auto& [name, p] : s.points) sprite.points[name] = p;
    if (s.outline) sprite.outline = *s.outline;
    if (s.outlineColour) sprite.outlineColour = _palette.resolve(*s.outlineColour, def.where);
    if (s.trim) sprite.trim = *s.trim;
    if (s.border) sprite.border = s.border;
    // Checked after the settings are merged, so that it also catches a border inherited from the
    // source combined with a trim set here, or the reverse.
    if (sprite.border && sprite.trim) throw ArtError(def.where, "a nine-slice sprite cannot be trimmed");
    return sprite;
}

const BuiltSprite& SpriteBuilder::finished(const std::string& name, const SourceLocation& askedFrom) {
    if (const auto it = _finished.find(name); it != _finished.end()) return it->second;
    BuiltSprite sprite = raw(name, askedFrom);
    // Outlining comes before trimming so that the opaque bounds measured below take in the
    // outline. The coordinates move by 1 to follow the old picture inside its new rim.
    if (sprite.outline) {
        sprite.image = withOutline(sprite.image, sprite.outlineColour);
        sprite.pivot.x += 1;
        sprite.pivot.y += 1;
        for (auto& [_, p] : sprite.points) {
            p.x += 1;
            p.y += 1;
        }
        if (sprite.border)
            for (int& inset : *sprite.border) inset += 1;
    }
    if (sprite.trim) {
        if (const auto bounds = sprite.image.opaqueBounds()) {
            sprite.image = sprite.image.cropped(*bounds);
            // Coordinates become relative to the cropped corner: with bounds starting at (3, 2), a
            // pivot of (8, 8) becomes (5, 6). A pivot outside the bounds is allowed and can turn
            // negative.
            sprite.pivot.x -= bounds->x;
            sprite.pivot.y -= bounds->y;
            for (auto& [_, p] : sprite.points) {
                p.x -= bounds->x;
                p.y -= bounds->y;
            }
        } else {
            // Without an opaque pixel there is nothing to crop to, so a single pixel stands in and
            // the pivot and points keep their values.
            sprite.image = Image(1, 1);
        }
    }
    return _finished.emplace(name, std::move(sprite)).first->second;
}

}  // namespace artgen
