#pragma once
#include "tools/artgen/art_document.h"
#include "tools/artgen/image.h"
#include "tools/artgen/palette.h"

namespace artgen {

class SpriteBuilder;

struct PaintContext {
    const Palette& palette;
    SpriteBuilder& sprites;
};

// Runs one line of a drawing on the canvas. Coordinates are in pixels from the top-left,
// shapes take their centres and corners on pixel edges (a circle at 8 8 with radius 4 in a
// 16x16 canvas sits exactly in the middle). The commands:
//   fill C | rect X Y W H C | frame X Y W H C | roundrect X Y W H R C | clear X Y W H
//   pixel X Y C | line X0 Y0 X1 Y1 C | circle CX CY R C | ring CX CY R C [T]
//   ellipse CX CY RX RY C | poly C X1 Y1 X2 Y2 X3 Y3 ...
//   vgradient X Y W H C1 C2 [C3...] | hgradient X Y W H C1 C2 [C3...]   (dithered bands)
//   dither X Y W H C LEVEL            (ordered dither, LEVEL of 16 pixels set)
//   bevel X Y W H LIGHT DARK          (lit top-left edges, shaded bottom-right edges)
//   speckle X Y W H C DENSITY SEED [on C0] [anywhere]
//   ridge BASE AMP SEED C [ROUGHNESS] [sharp]     (a seamless noise skyline, filled below)
//   bumps BASE R SPACING SEED C [JITTER]          (a seamless row of round tops, filled below)
//   stamp SPRITE X Y | stamp SPRITE pivot X Y | stamp SPRITE center  [swap S] [mirror] [flip] [raw]
//   stroke C (a one pixel outline around the shapes, inside the canvas)
//   replace C1 C2 | grid X Y (rows) endgrid
void paint(Image& canvas, const DrawCommand& command, PaintContext& context);

// Deterministic noise in [0, 1) for a pixel, the same on every machine.
double hashNoise(std::uint64_t seed, int x, int y);

}  // namespace artgen
