#pragma once
#include <SDL.h>

namespace engine {

// Which source pixels a run of canvas pixels takes, nearest to nearest: canvas pixel c takes
// source pixel `sourceFrom + (c - canvasFrom) * sourceLength / canvasLength`.
struct PixelSpan {
    int canvasFrom = 0;
    int sourceFrom = 0;
    int sourceLength = 1;
    int canvasLength = 1;
    int sourceAt(int c) const {
        return sourceFrom + static_cast<int>((static_cast<long long>(c - canvasFrom) * sourceLength) / canvasLength);
    }
};

// Adds the tinted source onto the canvas pixels [x0, x1) x [y0, y1) of an ARGB8888 target with
// the arithmetic of SDL's additive blend of a colour- and alpha-modulated texture, straight into
// the target's memory: a glow as large as the view costs one pass of byte additions instead of a
// scaled copy and a modulated blend for every frame. False (nothing drawn) when either surface is
// not ARGB8888 or a span leaves the source.
bool addTintedOnto(SDL_Surface* target, SDL_Surface* source, PixelSpan xs, PixelSpan ys, SDL_Rect canvasPart,
                   const Uint8 tint[4]);

}  // namespace engine
