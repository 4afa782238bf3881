#pragma once
#include <SDL.h>

#include <cstring>
#include <ostream>

// A pixel's colour as read back from a drawn frame, without alpha.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// The pixel at column x of row y (rows from the top) of `s`.
inline Rgb PixelOf(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    return {r, g, b};
}
