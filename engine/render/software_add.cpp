/*
 * Scales and blends ARGB8888 surfaces by writing straight to the target's memory, without going
 * through an SDL renderer. The two span-based functions check their input with fits(), map columns
 * once through columnsOf() and then walk the canvas rows; blendEnlargedOnto() does its own checks
 * and clips to the target. Each of them prepares a source row once and reuses it for the canvas
 * rows that repeat it. The scratch vectors are per thread and keep their capacity between calls. A
 * false result comes before anything is written.
 */
#include "engine/render/software_add.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {
// Tints a pixel and multiplies it by its alpha, rounding down at each step. Pixel 0x80FF8040 with
// tint 255, 128, 255, 255 first becomes r 255, g 64, b 64 at alpha 128, and then 0x00802020.
Uint32 contribution(Uint32 pixel, const Uint8 tint[4]) {
    Uint32 a = pixel >> 24, r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    r = r * tint[0] / 255, g = g * tint[1] / 255, b = b * tint[2] / 255;
    a = a * tint[3] / 255;
    if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
    return (r << 16) | (g << 8) | b;  // the target's alpha is left as it is
}

// Adds byte by byte and stops at 255, so 200 + 100 gives 255 and no carry spills into the next
// channel. The zero top byte from contribution() leaves the target's alpha unchanged.
void addSaturated(Uint32* to, const Uint32* add, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, with unaligned loads because a part may start at any column. The
    // plain loop below finishes the rest: of 10 pixels it takes the last 2, or all 10 without
    // SSE2.
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_adds_epu8(d, s));
    }
#endif
    for (; i < count; ++i) {
        Uint32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const Uint32 sum = ((to[i] >> shift) & 0xFF) + ((add[i] >> shift) & 0xFF);
            out |= (sum > 255 ? 255u : sum) << shift;
        }
        to[i] = out;
    }
}

// Needs a part at least one pixel wide and high, which the callers ensure. With positive span
// lengths sourceAt() never decreases, so testing the first and last pixel covers those between.
bool fits(SDL_Surface* target, SDL_Surface* source, const PixelSpan& xs, const PixelSpan& ys, const SDL_Rect& part) {
    if (!target || !source || target->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        source->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    if (part.x < 0 || part.y < 0 || part.x + part.w > target->w || part.y + part.h > target->h) return false;
    const int sx0 = xs.sourceAt(part.x), sx1 = xs.sourceAt(part.x + part.w - 1);
    const int sy0 = ys.sourceAt(part.y), sy1 = ys.sourceAt(part.y + part.h - 1);
    return sx0 >= 0 && sy0 >= 0 && sx1 < source->w && sy1 < source->h;
}
// The source column of each canvas column of the part, kept between draws.
const std::vector<int>& columnsOf(const PixelSpan& xs, const SDL_Rect& part) {
    // Both span-based functions share this vector, so the returned reference holds only until the
    // next call on the same thread. Enlarging 2 source pixels to 8 gives 0, 0, 0, 0, 1, 1, 1, 1.
    static thread_local std::vector<int> columns;
    columns.resize(static_cast<std::size_t>(part.w));
    for (int i = 0; i < part.w; ++i) columns[i] = xs.sourceAt(part.x + i);
    return columns;
}
}  // namespace

bool addTintedOnto(SDL_Surface* target, SDL_Surface* source, PixelSpan xs, PixelSpan ys, SDL_Rect part,
                   const Uint8 tint[4]) {
    if (part.w <= 0 || part.h <= 0) return true;
    if (!fits(target, source, xs, ys, part)) return false;

    // Kept between draws: a glow costs no allocation once the canvas width has been seen.
    static thread_local std::vector<Uint32> row;
    row.resize(static_cast<std::size_t>(part.w));
    const std::vector<int>& columns = columnsOf(xs, part);
    // No source row is -1 once fits() has passed, so the first canvas row always fills the buffer.
    int rowOf = -1;
    for (int y = part.y; y < part.y + part.h; ++y) {
        const int sy = ys.sourceAt(y);
        if (sy != rowOf) {  // a magnified glow repeats each source row many times
            const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + sy * source->pitch);
            for (int i = 0; i < part.w; ++i) row[i] = contribution(from[columns[i]], tint);
            rowOf = sy;
        }
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + part.x;
        addSaturated(to, row.data(), part.w);
    }
    return true;
}

// Overwrites the target, alpha included. A repeated row is copied from the canvas row just above
// it, so no scratch row is needed.
bool copyScaledOnto(SDL_Surface* target, SDL_Surface* source, PixelSpan xs, PixelSpan ys, SDL_Rect part) {
    if (part.w <= 0 || part.h <= 0) return true;
    if (!fits(target, source, xs, ys, part)) return false;
    const std::vector<int>& columns = columnsOf(xs, part);
    int rowOf = -1;
    const Uint32* scaled = nullptr;  // the last canvas row drawn, to repeat
    for (int y = part.y; y < part.y + part.h; ++y) {
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch) + part.x;
        const int sy = ys.sourceAt(y);
        if (sy != rowOf) {
            const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + sy * source->pitch);
            for (int i = 0; i < part.w; ++i) to[i] = from[columns[i]];
            rowOf = sy;
        } else {
            // The first pass always takes the other branch, so scaled is set by now.
            std::memcpy(to, scaled, static_cast<std::size_t>(part.w) * sizeof(Uint32));
        }
        scaled = to;
    }
    return true;
}

namespace {
// The shift divides by 256 and loses a little: 0x80FF0000 over 0xFF0000FF gives 0xFD7F007E. The
// early returns keep clear and solid pixels exact, where the shift would turn 255 into 254.
Uint32 blendPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 0xFF) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= (((sc * a) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    return out | ((((a * 255) >> 8) + (((d >> 24) * (255 - a)) >> 8)) << 24);
}
}  // namespace

bool blendEnlargedOnto(SDL_Surface* target, SDL_Surface* source, SDL_Rect part, int factor, bool mirrored, int atX,
                       int atY, SDL_Rect band) {
    // The band is measured in enlarged pixels from the art's top-left corner, so its limits are
    // the part's size times the factor.
    if (!target || !source || factor < 1 || target->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        source->format->format != SDL_PIXELFORMAT_ARGB8888 || part.x < 0 || part.y < 0 || part.w <= 0 || part.h <= 0 ||
        part.x + part.w > source->w || part.y + part.h > source->h || band.x < 0 || band.y < 0 ||
        band.x + band.w > part.w * factor || band.y + band.h > part.h * factor) {
        return false;
    }
    // Clipping to the target also keeps x - atX and y - atY from going negative below. With atX -5
    // and a full band of 4 art pixels enlarged 4 times, x runs from 0 to 10 and starts in art
    // column 5 / 4 = 1, or column 2 when mirrored.
    const int x0 = std::max(atX + band.x, 0), x1 = std::min(atX + band.x + band.w, target->w);
    const int y0 = std::max(atY + band.y, 0), y1 = std::min(atY + band.y + band.h, target->h);
    if (x1 <= x0 || y1 <= y0) return true;
    static thread_local std::vector<Uint32> row;
    row.resize(static_cast<std::size_t>(x1 - x0));
    int rowOf = -1;
    for (int y = y0; y < y1; ++y) {
        const int sy = part.y + (y - atY) / factor;
        if (sy != rowOf) {
            const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + sy * source->pitch);
            for (int x = x0; x < x1; ++x) {
                const int column = (x - atX) / factor;
                row[x - x0] = from[part.x + (mirrored ? part.w - 1 - column : column)];
            }
            rowOf = sy;
        }
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        // Only the enlarged source row is reused; blending depends on what each canvas row already
        // holds.
        for (int x = x0; x < x1; ++x) to[x] = blendPixel(row[x - x0], to[x]);
    }
    return true;
}

}  // namespace engine
