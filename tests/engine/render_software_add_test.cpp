/*
 * Checks the software pixel routines on small 32-bit ARGB surfaces by reading single pixels back.
 * Two tests draw one source twice, through an SDL blit and through the routine, onto canvases
 * filled alike, and compare the results pixel by pixel. The others use tiny art whose outcome can
 * be worked out by hand, to pin which source pixel a canvas pixel takes and where drawing stops.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/software_add.h"

using namespace engine;

namespace {

SDL_Surface* Argb(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }
// The pitch counts bytes and may exceed the width of the pixels, so the row is found in bytes
// first and only then indexed as 32-bit values. x and y must lie inside the surface.
Uint32& Pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// A source of every alpha against colours, and a canvas of dark to bright pixels.
void Fill(SDL_Surface* glow, SDL_Surface* canvas) {
    // Alpha is x * 16 + y, so a 16 x 16 source holds each value from 0 to 255 once; a larger one
    // would run past the eight bits.
    for (int y = 0; y < glow->h; ++y)
        for (int x = 0; x < glow->w; ++x) Pixel(glow, x, y) = (Uint32(x * 16 + y) << 24) | (Uint32(200 - x) << 16) | (Uint32(x * 9) << 8) | Uint32(255 - y * 7);
    for (int y = 0; y < canvas->h; ++y)
        for (int x = 0; x < canvas->w; ++x) Pixel(canvas, x, y) = 0xFF000000u | (Uint32(x * 15) << 16) | (Uint32(y * 13) << 8) | Uint32((x * y) & 0xFF);
}

struct TintCase {
    Uint8 tint[4];
};
class SoftwareAdd : public ::testing::TestWithParam<TintCase> {};

TEST_P(SoftwareAdd, AddsExactlyAsSdlsModulatedAdditiveBlend) {
    const TintCase& c = GetParam();
    SDL_Surface* glow = Argb(16, 16);
    SDL_Surface* bySdl = Argb(16, 16);
    SDL_Surface* direct = Argb(16, 16);
    Fill(glow, bySdl);
    Fill(glow, direct);
    SDL_SetSurfaceBlendMode(glow, SDL_BLENDMODE_ADD);
    SDL_SetSurfaceColorMod(glow, c.tint[0], c.tint[1], c.tint[2]);
    SDL_SetSurfaceAlphaMod(glow, c.tint[3]);
    ASSERT_EQ(SDL_BlitSurface(glow, nullptr, bySdl, nullptr), 0);

    // Equal spans of 16 map each pixel onto itself, so a difference comes from the arithmetic and
    // not from the choice of source pixel.
    ASSERT_TRUE(addTintedOnto(direct, glow, PixelSpan{0, 0, 16, 16}, PixelSpan{0, 0, 16, 16}, SDL_Rect{0, 0, 16, 16}, c.tint));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(Pixel(direct, x, y), Pixel(bySdl, x, y)) << x << "," << y;
    SDL_FreeSurface(glow);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(direct);
}

// The first tint leaves the source as it is; the last scales its alpha to 1 at most, where
// rounding decides whether anything is added.
INSTANTIATE_TEST_SUITE_P(Tints, SoftwareAdd,
                         ::testing::Values(TintCase{{255, 255, 255, 255}}, TintCase{{207, 232, 255, 31}},
                                           TintCase{{255, 128, 0, 200}}, TintCase{{10, 20, 30, 1}}));

TEST(SoftwareAddSpans, EachCanvasPixelTakesTheSourcePixelOfItsSpanAndTheRestIsLeftAlone) {
    // A 2 x 1 source magnified onto columns 1..4 of a row: two canvas pixels per source pixel.
    SDL_Surface* glow = Argb(2, 1);
    SDL_Surface* canvas = Argb(6, 1);
    Pixel(glow, 0, 0) = 0xFF100000u;
    Pixel(glow, 1, 0) = 0xFF000020u;
    for (int x = 0; x < 6; ++x) Pixel(canvas, x, 0) = 0x80F00000u;
    const Uint8 white[4] = {255, 255, 255, 255};
    ASSERT_TRUE(addTintedOnto(canvas, glow, PixelSpan{1, 0, 2, 4}, PixelSpan{0, 0, 1, 1}, SDL_Rect{1, 0, 4, 1}, white));
    // Column 1 reads source pixel (1 - 1) * 2 / 4 = 0 and column 3 reads (3 - 1) * 2 / 4 = 1. Red
    // is 0xF0 + 0x10 = 0x100, held at 0xFF; blue is 0x00 + 0x20. The canvas alpha of 0x80 stays.
    const std::vector<Uint32> expected{0x80F00000u, 0x80FF0000u, 0x80FF0000u, 0x80F00020u, 0x80F00020u, 0x80F00000u};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(canvas, x, 0), expected[x]) << x;
    // A span reaching past the source draws nothing.
    EXPECT_FALSE(addTintedOnto(canvas, glow, PixelSpan{0, 0, 3, 6}, PixelSpan{0, 0, 1, 1}, SDL_Rect{0, 0, 6, 1}, white));
    SDL_FreeSurface(glow);
    SDL_FreeSurface(canvas);
}

TEST(SoftwareCopyScaled, EachCanvasPixelTakesTheSourcePixelUnderItsCentre) {
    // A 2 x 2 source stretched over 5 x 3 canvas pixels: centres at 0.5 .. 4.5 of 5 fall on
    // source columns 0 0 1 1 1 (edges would give 0 0 0 1 1); rows 0 1 1.
    SDL_Surface* art = Argb(2, 2);
    SDL_Surface* canvas = Argb(5, 3);
    Pixel(art, 0, 0) = 0xFF000001u, Pixel(art, 1, 0) = 0xFF000002u;
    Pixel(art, 0, 1) = 0xFF000003u, Pixel(art, 1, 1) = 0xFF000004u;
    // With the last flag set, canvas column 2 reads (2 + 0.5) * 2 / 5 = 1, where its left edge, 2
    // * 2 / 5 = 0.8, would give 0.
    const PixelSpan xs{0, 0, 2, 5, true}, ys{0, 0, 2, 3, true};
    ASSERT_TRUE(copyScaledOnto(canvas, art, xs, ys, SDL_Rect{0, 0, 5, 3}));
    const Uint32 expected[3][5] = {{1, 1, 2, 2, 2}, {3, 3, 4, 4, 4}, {3, 3, 4, 4, 4}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Pixel(canvas, x, y), 0xFF000000u | expected[y][x]) << x << "," << y;
    SDL_FreeSurface(art);
    SDL_FreeSurface(canvas);
}

TEST(SoftwareBlendEnlarged, BlendsExactlyAsSdlsAlphaBlendOfTheSameCopy) {
    // Every alpha over opaque and see-through canvas pixels, 1:1, against SDL's own blit.
    SDL_Surface* art = Argb(16, 16);
    SDL_Surface* bySdl = Argb(16, 16);
    SDL_Surface* direct = Argb(16, 16);
    Fill(art, bySdl);
    Fill(art, direct);
    SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(art, nullptr, bySdl, nullptr), 0);
    ASSERT_TRUE(blendEnlargedOnto(direct, art, SDL_Rect{0, 0, 16, 16}, 1, false, 0, 0, SDL_Rect{0, 0, 16, 16}));
    // Only the colour is compared; the mask drops the alpha byte.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(Pixel(direct, x, y) & 0xFFFFFFu, Pixel(bySdl, x, y) & 0xFFFFFFu) << x << "," << y;
    SDL_FreeSurface(art);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(direct);
}

TEST(SoftwareBlendEnlarged, EnlargesMirrorsAndKeepsToTheBandAndTheCanvas) {
    // Art of two pixels, solid red then see-through, twice enlarged at x = -1 of a 4 x 2 canvas.
    SDL_Surface* art = Argb(2, 1);
    SDL_Surface* canvas = Argb(4, 2);
    Pixel(art, 0, 0) = 0xFFFF0000u, Pixel(art, 1, 0) = 0x00000000u;
    // At factor 2 the art covers columns -1 to 2. Unmirrored, red falls on -1 and 0, so only
    // column 0 shows it; mirrored, red falls on 1 and 2, and column 3 is not reached.
    const struct {
        bool mirrored;
        Uint32 row[4];
    } cases[] = {{false, {0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu}},
                 {true, {0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu}}};
    for (const auto& c : cases) {
        // Repainted per case: the first leaves column 0 red, where the second expects blue.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) Pixel(canvas, x, y) = 0xFF0000FFu;
        // Only the band's first row of the enlarged art (rows 0..1) is drawn.
        ASSERT_TRUE(blendEnlargedOnto(canvas, art, SDL_Rect{0, 0, 2, 1}, 2, c.mirrored, -1, 0, SDL_Rect{0, 0, 4, 1}));
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Pixel(canvas, x, 0), c.row[x]) << c.mirrored << " " << x;
            EXPECT_EQ(Pixel(canvas, x, 1), 0xFF0000FFu) << c.mirrored << " " << x;
        }
    }
    SDL_FreeSurface(art);
    SDL_FreeSurface(canvas);
}

}  // namespace
