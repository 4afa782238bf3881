#pragma once
#include <SDL.h>

namespace engine {

// Which source pixels a run of canvas pixels takes, nearest to nearest: canvas pixel c takes
// source pixel `sourceFrom + (c - canvasFrom) * sourceLength / canvasLength`, or with `centred`
// the source pixel under the canvas pixel's centre (as SDL's own stretching does).
struct PixelSpan {
    int canvasFrom = 0;
    int sourceFrom = 0;
    int sourceLength = 1;
    int canvasLength = 1;
    bool centred = false;
    int sourceAt(int c) const {
        const long long offset = c - canvasFrom;
        if (centred) return sourceFrom + static_cast<int>(((2 * offset + 1) * sourceLength) / (2LL * canvasLength));
        return sourceFrom + static_cast<int>((offset * sourceLength) / canvasLength);
    }
};

// Adds the tinted source onto the canvas pixels [x0, x1) x [y0, y1) of an ARGB8888 target with
// the arithmetic of SDL's additive blend of a colour- and alpha-modulated texture, straight into
// the target's memory: a glow as large as the view costs one pass of byte additions instead of a
// scaled copy and a modulated blend for every frame. False (nothing drawn) when either surface is
// not ARGB8888 or a span leaves the source.
bool addTintedOnto(SDL_Surface* target, SDL_Surface* source, PixelSpan xs, PixelSpan ys, SDL_Rect canvasPart,
                   const Uint8 tint[4]);

// Copies the source, scaled by the spans, onto the canvas pixels of `canvasPart` as they are
// (an opaque backdrop): each distinct source row is scaled once and copied to the rows that repeat
// it, with no scaled copy kept. The same conditions and result as addTintedOnto.
bool copyScaledOnto(SDL_Surface* target, SDL_Surface* source, PixelSpan xs, PixelSpan ys, SDL_Rect canvasPart);

// Blends the art part (sx, sy, sw, sh), enlarged `factor` times (mirrored left-right when asked)
// with its top-left at (atX, atY), over the target, for the enlarged rows and columns of `band`
// only, with the arithmetic of SDL's own alpha blend of such a copy: see-through pixels are
// skipped and solid ones copied, which is most of pixel art. Clipped to the target.
bool blendEnlargedOnto(SDL_Surface* target, SDL_Surface* source, SDL_Rect part, int factor, bool mirrored, int atX,
                       int atY, SDL_Rect band);

}  // namespace engine
