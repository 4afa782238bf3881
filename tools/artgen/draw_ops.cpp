/*
 * Executes the drawing commands of a sprite, one per call to paint, directly on the canvas.
 * Command words are read through Args, which evaluates numbers and colours and turns missing
 * values into located errors, and then passed to small raster helpers. Most painting goes through
 * put, so overlapping translucent shapes add up and the order of commands matters. Random-looking
 * effects take their values from hashNoise, which keeps no state, so the same command gives the
 * same pixels on each run. The stamp command reaches back into the sprite builder to paste other
 * sprites.
 */
#include "tools/artgen/draw_ops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/expression.h"
#include "tools/artgen/sprite_builder.h"

namespace artgen {

namespace {

// Holds 0 to 15 once each, spread so that any cut-off gives an even pattern. It is indexed by
// canvas position, not by position in the shape, so dithered areas drawn by separate commands line
// up.
constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// One SplitMix64 step. Unsigned wraparound is part of the method, and changing a constant or shift
// would alter all the noise-based art.
std::uint64_t mix64(std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Reads a command's values by index, where 0 is the first word after the command name. It holds
// references only, so it must not outlive the command or the palette, and the command needs at
// least one word.
class Args {
public:
    Args(const DrawCommand& command, const Palette& palette) : _command(command), _palette(palette) {}

    std::size_t count() const { return _command.words.size() - 1; }
    const std::string& word(std::size_t i) const {
        // Optional values and words after a keyword are read without a prior expect(), so this
        // check is what reports them when they are absent.
        if (i + 1 >= _command.words.size())
            throw ArtError(_command.where, "'" + _command.words[0] + "' is missing a value");
        return _command.words[i + 1];
    }
    double number(std::size_t i) const { return evaluate(word(i), _command.where); }
    int integer(std::size_t i) const { return evaluateInt(word(i), _command.where); }
    Rgba colour(std::size_t i) const { return _palette.resolve(word(i), _command.where); }
    // Looks at all words after the command name, so a flag may stand anywhere among them.
    bool has(const std::string& flag) const {
        return std::find(_command.words.begin() + 1, _command.words.end(), flag) != _command.words.end();
    }
    // A minimum, not an exact count: extra words pass, which leaves room for optional values and
    // flags.
    void expect(std::size_t n) const {
        if (count() < n)
            throw ArtError(_command.where, "'" + _command.words[0] + "' needs " + std::to_string(n) + " values");
    }
    const SourceLocation& where() const { return _command.where; }

private:
    const DrawCommand& _command;
    const Palette& _palette;
};

// Painting with a fully clear colour erases; anything else blends over what is there.
void put(Image& canvas, int x, int y, Rgba colour) {
    if (colour.a == 0) canvas.set(x, y, colour);
    else canvas.blend(x, y, colour);
}

void fillRect(Image& canvas, int x0, int y0, int w, int h, Rgba colour) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) put(canvas, x, y, colour);
}

void drawLine(Image& canvas, int x0, int y0, int x1, int y1, Rgba colour) {
    // Bresenham's line for all directions: dy is kept negative so one error term serves both axes.
    // Both end points are painted, and each pixel once, so a translucent line has no darker spots.
    // From (0,0) to (3,1) it paints (0,0), (1,0), (2,1) and (3,1).
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
        put(canvas, x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Calls plot for every pixel whose centre lies inside the ellipse.
template <typename Plot>
void forEllipse(const Image& canvas, double cx, double cy, double rx, double ry, Plot plot) {
    // Plot runs for the whole bounding box, clipped to the canvas, and gets the squared distance
    // scaled so that 1.0 is the edge; the caller decides what to paint. With centre 2,2 and radius
    // 2, pixel (0,0) gets 1.125 and is outside, while (1,0) gets 0.625 and is inside.
    if (rx <= 0 || ry <= 0) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
    const int x1 = std::min(canvas.width() - 1, static_cast<int>(std::ceil(cx + rx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
    const int y1 = std::min(canvas.height() - 1, static_cast<int>(std::ceil(cy + ry)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double nx = (x + 0.5 - cx) / rx;
            const double ny = (y + 0.5 - cy) / ry;
            plot(x, y, nx * nx + ny * ny);
        }
}

// Even-odd scanline fill: each row collects where its centre line crosses the edges, then paints
// between the crossings in pairs. Parts of the outline that overlap an even number of times stay
// open.
void fillPolygon(Image& canvas, const std::vector<std::pair<double, double>>& pts, Rgba colour) {
    for (int y = 0; y < canvas.height(); ++y) {
        const double sy = y + 0.5;
        std::vector<double> crossings;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const auto [ax, ay] = pts[i];
            const auto [bx, by] = pts[(i + 1) % pts.size()];
            // One end is inclusive and the other exclusive, so a corner lying exactly on the line
            // is not counted twice where the outline passes through it. Horizontal edges never
            // qualify, which also keeps the division away from zero.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) crossings.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
        }
        std::sort(crossings.begin(), crossings.end());
        // Starts at the first pixel whose centre is not left of the crossing. Crossings 1.2 and 4
        // paint pixels 1 to 3, since the centre of pixel 4 is at 4.5.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5)); x + 0.5 <= crossings[i + 1]; ++x)
                put(canvas, x, y, colour);
    }
}

void gradient(Image& canvas, const Args& args, bool vertical) {
    // Four values for the rectangle plus at least two stops; the band calculation below relies on
    // having two.
    args.expect(6);
    const int x0 = args.integer(0), y0 = args.integer(1), w = args.integer(2), h = args.integer(3);
    std::vector<Rgba> stops;
    for (std::size_t i = 4; i < args.count(); ++i) stops.push_back(args.colour(i));
    const int span = vertical ? h : w;
    if (span <= 0) return;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // The first row is exactly the first stop and the last row exactly the last.
            const double t = span > 1 ? static_cast<double>(vertical ? y - y0 : x - x0) / (span - 1) : 0.0;
            const double pos = t * static_cast<double>(stops.size() - 1);
            // At the far end pos equals the last stop's index, so the band is held one lower and f
            // becomes 1, which beats every threshold and selects the last stop.
            const int band = std::min(static_cast<int>(pos), static_cast<int>(stops.size()) - 2);
            const double f = pos - band;
            // No colours are mixed: each pixel takes one of the two neighbouring stops. With f at
            // 0.5, eight of the sixteen thresholds are lower, so half of a 4x4 tile gets the
            // second stop. An f of 0 beats none, so the first stop stays pure.
            const double threshold = (kBayer4[y & 3][x & 3] + 0.5) / 16.0;
            put(canvas, x, y, stops[static_cast<std::size_t>(band) + (f > threshold ? 1 : 0)]);
        }
}

// A seamless skyline over the canvas width, in [-1, 1].
std::vector<double> skyline(int width, std::uint64_t seed, double roughness, bool sharp) {
    std::vector<double> heights(static_cast<std::size_t>(width), 0.0);
    // Adds twelve sine waves that each fit a whole number of times into the width, which is what
    // makes the left and right edges meet. Higher roughness shrinks the short waves faster and
    // gives a smoother line. The last noise argument keeps amplitudes and phases independent.
    for (int k = 1; k <= 12; ++k) {
        const double amplitude = std::pow(k, -roughness) * (0.6 + 0.8 * hashNoise(seed, k, 1));
        const double phase = 2 * std::numbers::pi * hashNoise(seed, k, 2);
        for (int x = 0; x < width; ++x)
            heights[static_cast<std::size_t>(x)] += amplitude * std::sin(2 * std::numbers::pi * k * (x + 0.5) / width + phase);
    }
    // Starting just above zero avoids dividing by zero when all heights are flat.
    double peak = 1e-9;
    for (double v : heights) peak = std::max(peak, std::abs(v));
    for (double& v : heights) {
        v /= peak;
        // Folds the curve so that its zero crossings become pointed peaks: 0 maps to 1, 0.5 to
        // -0.5, and both 1 and -1 to -1.
        if (sharp) v = 2 * std::pow(1 - std::abs(v), 2) - 1;
    }
    return heights;
}

void stamp(Image& canvas, const Args& args, PaintContext& context) {
    args.expect(2);
    const std::string& name = args.word(0);
    const bool useRaw = args.has("raw");
    const BuiltSprite& sprite = useRaw ? context.sprites.raw(name, args.where()) : context.sprites.finished(name, args.where());
    // Works on a copy, because the builder's sprite is const and the changes below belong to this
    // stamp alone.
    Image picture = sprite.image;
    IntPoint pivot = sprite.pivot;
    // Swaps apply in the order written, each to the result of the one before. A "swap" with no
    // name after it fails in word().
    for (std::size_t i = 1; i < args.count(); ++i)
        if (args.word(i) == "swap") picture = applySwap(picture, context.sprites.swapColours(args.word(i + 1), args.where()));
    if (args.has("mirror")) {
        picture = picture.mirrored();
        // The pivot has to follow the picture: in a picture 16 wide, pivot x 4 becomes 12. This
        // must happen before the placement below uses it.
        pivot.x = picture.width() - pivot.x;
    }
    if (args.has("flip")) {
        picture = picture.flipped();
        pivot.y = picture.height() - pivot.y;
    }
    int x = 0, y = 0;
    if (args.word(1) == "center") {
        // Centres the opaque part, not the whole picture, and uses the full size when nothing is
        // opaque. On a canvas 16 wide, an opaque part 6 wide starting at x 3 gives x 2, so it
        // begins at 5.
        const auto bounds = picture.opaqueBounds().value_or(PixelRect{0, 0, picture.width(), picture.height()});
        x = (canvas.width() - bounds.w) / 2 - bounds.x;
        y = (canvas.height() - bounds.h) / 2 - bounds.y;
    } else if (args.word(1) == "pivot") {
        // Places the picture so that its pivot lands on the given canvas point.
        x = args.integer(2) - pivot.x;
        y = args.integer(3) - pivot.y;
    } else {
        x = args.integer(1);
        y = args.integer(2);
    }
    canvas.blit(picture, x, y);
}

}  // namespace

double hashNoise(std::uint64_t seed, int x, int y) {
    // Coordinates go through 32 bits unsigned so that a negative y cannot spill its sign into the
    // half that holds x. Hashing the seed separately keeps nearby seeds unrelated.
    const std::uint64_t h = mix64(mix64(seed) ^ mix64(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
                                                      static_cast<std::uint32_t>(y)));
    // Keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0 and
    // always below 1.
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

// Branches check their minimum word count before reading values, and errors carry the command's
// location. The command must have at least one word.
void paint(Image& canvas, const DrawCommand& command, PaintContext& context) {
    const Args args(command, context.palette);
    const std::string& op = command.words[0];

    if (op == "fill") {
        args.expect(1);
        fillRect(canvas, 0, 0, canvas.width(), canvas.height(), args.colour(0));
    } else if (op == "rect") {
        args.expect(5);
        fillRect(canvas, args.integer(0), args.integer(1), args.integer(2), args.integer(3), args.colour(4));
    } else if (op == "frame") {
        args.expect(5);
        const int x = args.integer(0), y = args.integer(1), w = args.integer(2), h = args.integer(3);
        const Rgba c = args.colour(4);
        // The side strips skip the top and bottom rows, so corners are not blended twice with a
        // translucent colour.
        fillRect(canvas, x, y, w, 1, c);
        fillRect(canvas, x, y + h - 1, w, 1, c);
        fillRect(canvas, x, y + 1, 1, h - 2, c);
        fillRect(canvas, x + w - 1, y + 1, 1, h - 2, c);
    } else if (op == "roundrect") {
        args.expect(6);
        const int x0 = args.integer(0), y0 = args.integer(1), w = args.integer(2), h = args.integer(3);
        const double r = args.number(4);
        const Rgba c = args.colour(5);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                // Moves the pixel centre to the nearest point of the rectangle shrunk by r, and
                // paints if the distance is within r. In an 8x8 shape at the origin with r 3,
                // pixel (0,0) has squared distance 12.5 against 9 and stays out, while (1,0) has
                // 8.5 and is painted.
                const double nx = std::clamp(px, x0 + r, x0 + w - r);
                const double ny = std::clamp(py, y0 + r, y0 + h - r);
                if ((px - nx) * (px - nx) + (py - ny) * (py - ny) <= r * r) put(canvas, x, y, c);
            }
    } else if (op == "clear") {
        // Uses set rather than put, so the old pixels are replaced and not blended with.
        args.expect(4);
        for (int y = args.integer(1); y < args.integer(1) + args.integer(3); ++y)
            for (int x = args.integer(0); x < args.integer(0) + args.integer(2); ++x) canvas.set(x, y, {});
    } else if (op == "pixel") {
        args.expect(3);
        put(canvas, args.integer(0), args.integer(1), args.colour(2));
    } else if (op == "line") {
        args.expect(5);
        drawLine(canvas, args.integer(0), args.integer(1), args.integer(2), args.integer(3), args.colour(4));
    } else if (op == "circle") {
        args.expect(4);
        const Rgba c = args.colour(3);
        forEllipse(canvas, args.number(0), args.number(1), args.number(2), args.number(2),
                   [&](int x, int y, double d) { if (d <= 1.0) put(canvas, x, y, c); });
    } else if (op == "ring") {
        args.expect(4);
        const double r = args.number(2);
        const double thickness = args.count() > 4 ? args.number(4) : 1.0;
        // The inner edge as a fraction of the radius, squared later because d is a squared
        // distance: r 5 with thickness 1 paints where d is above 0.64. Thickness of r or more
        // gives inner 0, a nearly full disc. A radius of 0 paints nothing, as forEllipse returns
        // early.
        const double inner = std::max(0.0, r - thickness) / r;
        const Rgba c = args.colour(3);
        forEllipse(canvas, args.number(0), args.number(1), r, r, [&](int x, int y, double d) {
            if (d <= 1.0 && d > inner * inner) put(canvas, x, y, c);
        });
    } else if (op == "ellipse") {
        args.expect(5);
        const Rgba c = args.colour(4);
        forEllipse(canvas, args.number(0), args.number(1), args.number(2), args.number(3),
                   [&](int x, int y, double d) { if (d <= 1.0) put(canvas, x, y, c); });
    } else if (op == "poly") {
        // One colour and three points make the minimum of seven. The colour comes first, so the
        // coordinates start at index 1.
        args.expect(7);
        if ((args.count() - 1) % 2 != 0) throw ArtError(command.where, "'poly' needs x y pairs");
        std::vector<std::pair<double, double>> pts;
        for (std::size_t i = 1; i + 1 < args.count(); i += 2) pts.emplace_back(args.number(i), args.number(i + 1));
        fillPolygon(canvas, pts, args.colour(0));
    } else if (op == "vgradient" || op == "hgradient") {
        gradient(canvas, args, op == "vgradient");
    } else if (op == "dither") {
        args.expect(6);
        // The level is how many pixels of each 4x4 tile are painted: 0 none, 4 a quarter, 16 all.
        const int level = std::clamp(args.integer(5), 0, 16);
        const Rgba c = args.colour(4);
        for (int y = args.integer(1); y < args.integer(1) + args.integer(3); ++y)
            for (int x = args.integer(0); x < args.integer(0) + args.integer(2); ++x)
                if (kBayer4[y & 3][x & 3] < level) put(canvas, x, y, c);
    } else if (op == "bevel") {
        args.expect(6);
        const int x = args.integer(0), y = args.integer(1), w = args.integer(2), h = args.integer(3);
        const Rgba light = args.colour(4), dark = args.colour(5);
        fillRect(canvas, x, y, w - 1, 1, light);
        fillRect(canvas, x, y + 1, 1, h - 2, light);
        fillRect(canvas, x + 1, y + h - 1, w - 1, 1, dark);
        fillRect(canvas, x + w - 1, y, 1, h - 1, dark);
    } else if (op == "speckle") {
        args.expect(7);
        const int x0 = args.integer(0), y0 = args.integer(1), w = args.integer(2), h = args.integer(3);
        const Rgba c = args.colour(4);
        const double density = args.number(5);
        const auto seed = static_cast<std::uint64_t>(args.integer(6));
        std::optional<Rgba> only;
        // "on" limits speckles to pixels exactly equal to the given colour and takes precedence
        // over "anywhere". With neither, clear pixels are skipped so the speckles stay within what
        // is already drawn.
        for (std::size_t i = 7; i + 1 < args.count(); ++i)
            if (args.word(i) == "on") only = args.colour(i + 1);
        const bool anywhere = args.has("anywhere");
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const Rgba under = canvas.at(x, y);
                if (only && !(under == *only)) continue;
                if (!only && !anywhere && under.isClear()) continue;
                // Density is the expected share of eligible pixels, from 0 for none to 1 for all.
                // Noise depends on canvas position, so two commands with the same seed pick the
                // same spots where they overlap.
                if (hashNoise(seed, x, y) < density) put(canvas, x, y, c);
            }
    } else if (op == "ridge") {
        args.expect(4);
        const double base = args.number(0), amplitude = args.number(1);
        const auto seed = static_cast<std::uint64_t>(args.integer(2));
        const Rgba c = args.colour(3);
        // The fifth value may be the roughness or already the "sharp" flag, so the flag is ruled
        // out before reading a number.
        const double roughness = args.count() > 4 && args.word(4) != "sharp" ? args.number(4) : 1.5;
        const auto heights = skyline(canvas.width(), seed, roughness, args.has("sharp"));
        for (int x = 0; x < canvas.width(); ++x) {
            // y grows downwards, so positive heights are subtracted: base 20 and amplitude 6 put
            // the top between 14 and 26. The column is filled from there to the bottom.
            const int top = static_cast<int>(std::lround(base - amplitude * heights[static_cast<std::size_t>(x)]));
            fillRect(canvas, x, top, 1, canvas.height() - top, c);
        }
    } else if (op == "bumps") {
        args.expect(5);
        const double base = args.number(0), radius = args.number(1), spacing = args.number(2);
        const auto seed = static_cast<std::uint64_t>(args.integer(3));
        const Rgba c = args.colour(4);
        const double jitter = args.count() > 5 ? args.number(5) : radius * 0.35;
        if (spacing <= 0) throw ArtError(command.where, "'bumps' needs a positive spacing");
        // Rounds to a whole number of bumps and stretches the step to fit, so the spacing also
        // holds across the edge. Width 64 with spacing 10 gives 6 bumps about 10.67 apart.
        const int count = std::max(1, static_cast<int>(std::lround(canvas.width() / spacing)));
        const double step = static_cast<double>(canvas.width()) / count;
        for (int i = 0; i < count; ++i) {
            const double cx = (i + 0.5) * step + (hashNoise(seed, i, 3) - 0.5) * jitter;
            const double cy = base + (hashNoise(seed, i, 4) - 0.5) * jitter;
            const double r = radius + (hashNoise(seed, i, 5) - 0.5) * jitter;
            // Drawn again one canvas width to each side, so a bump cut off at one edge continues
            // at the other and the picture tiles.
            for (int wrap = -1; wrap <= 1; ++wrap)
                forEllipse(canvas, cx + wrap * canvas.width(), cy, r, r,
                           [&](int x, int y, double d) { if (d <= 1.0) put(canvas, x, y, c); });
        }
        // Fills everything below the base line, turning the row of discs into one solid mass.
        const int top = static_cast<int>(std::lround(base));
        fillRect(canvas, 0, top, canvas.width(), canvas.height() - top, c);
    } else if (op == "stamp") {
        stamp(canvas, args, context);
    } else if (op == "stroke") {
        args.expect(1);
        outlineInPlace(canvas, args.colour(0));
    } else if (op == "replace") {
        args.expect(2);
        // Matches the exact colour only and overwrites with set, so a translucent replacement is
        // stored as it is instead of being blended.
        const Rgba from = args.colour(0), to = args.colour(1);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.at(x, y) == from) canvas.set(x, y, to);
    } else if (op == "grid") {
        args.expect(2);
        if (command.rows.empty()) throw ArtError(command.where, "'grid' has no rows");
        // The rows begin on the line after the command, so the location passed on is one line
        // further and errors point at the right row.
        const Image picture = imageFromRows(command.rows, context.palette, {command.where.file, command.where.line + 1});
        canvas.blit(picture, args.integer(0), args.integer(1));
    } else {
        throw ArtError(command.where, "unknown drawing command '" + op + "'");
    }
}

}  // namespace artgen
