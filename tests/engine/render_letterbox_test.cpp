/*
 * Tests how a 1280 x 720 canvas is fitted into a window of another shape, and how points travel
 * between the two. Expected boxes come first, then conversions there and back in one wide window,
 * then the exact canvas edges and windows with no area.
 */
#include <gtest/gtest.h>

#include "engine/render/letterbox.h"

using engine::computeLetterbox;
using engine::Vec2;

namespace {

struct BoxCase {
    const char* name;
    int windowW, windowH;
    float x, y, w, h, scale;
};

class LetterboxFit : public ::testing::TestWithParam<BoxCase> {};

// The scale is the smaller of width / 1280 and height / 720, and the leftover space is split
// evenly. For 2560 x 1080 these are 2 and 1.5, so the scale is 1.5, the width 1920 and x (2560 -
// 1920) / 2 = 320.
TEST_P(LetterboxFit, CanvasIsFittedAndCentred) {
    const BoxCase& c = GetParam();
    const auto box = computeLetterbox(c.windowW, c.windowH);
    EXPECT_FLOAT_EQ(box.x, c.x);
    EXPECT_FLOAT_EQ(box.y, c.y);
    EXPECT_FLOAT_EQ(box.width, c.w);
    EXPECT_FLOAT_EQ(box.height, c.h);
    EXPECT_NEAR(box.scale, c.scale, 1e-4f);
}

// In the portrait case the bars come to (1280 - 405) / 2 = 437.5, and the expected 437 shows that
// the half pixel is dropped.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(BoxCase{"exact", 1280, 720, 0, 0, 1280, 720, 1.0f},
                      BoxCase{"fullHd", 1920, 1080, 0, 0, 1920, 1080, 1.5f},
                      BoxCase{"wide_bars_left_right", 2560, 1080, 320, 0, 1920, 1080, 1.5f},
                      BoxCase{"tall_bars_top_bottom", 1280, 1024, 0, 152, 1280, 720, 1.0f},
                      BoxCase{"phone_portrait", 720, 1280, 0, 437, 720, 405, 0.5625f},
                      BoxCase{"small", 640, 480, 0, 60, 640, 360, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

struct MapCase {
    const char* name;
    Vec2 window;
    Vec2 canvas;
};

class LetterboxMapping : public ::testing::TestWithParam<MapCase> {};

// A 2560 x 1080 window: the canvas is 1920 x 1080 starting 320 pixels in.
TEST_P(LetterboxMapping, WindowPixelsMapToCanvasUnitsWithYUp) {
    const MapCase& c = GetParam();
    const auto box = computeLetterbox(2560, 1080);
    const Vec2 mapped = box.windowToCanvas(c.window);
    EXPECT_NEAR(mapped.x, c.canvas.x, 1e-3f);
    EXPECT_NEAR(mapped.y, c.canvas.y, 1e-3f);
    // Converting back must give the starting pixel, which ties the two directions together,
    // including the flip of y.
    const Vec2 back = box.canvasToWindow(mapped);
    EXPECT_NEAR(back.x, c.window.x, 1e-3f);
    EXPECT_NEAR(back.y, c.window.y, 1e-3f);
}

// Points on the bars are not clamped: x = 100 becomes (100 - 320) / 1.5 = -146.67, left of the
// canvas.
INSTANTIATE_TEST_SUITE_P(
    Points, LetterboxMapping,
    ::testing::Values(MapCase{"top_left_of_canvas", {320, 0}, {0, 720}},
                      MapCase{"bottom_right_of_canvas", {2240, 1080}, {1280, 0}},
                      MapCase{"centre", {1280, 540}, {640, 360}},
                      MapCase{"left_bar_is_outside", {100, 540}, {-146.6667f, 360}},
                      MapCase{"right_bar_is_outside", {2400, 540}, {1386.6667f, 360}}),
    [](const auto& info) { return std::string(info.param.name); });

// The left edge belongs to the canvas and the right edge does not: it covers 320 up to but not
// including 320 + 1920 = 2240.
TEST(LetterboxEdges, BarsAreNotInsideTheCanvas) {
    const auto box = computeLetterbox(2560, 1080);
    EXPECT_FALSE(box.insideCanvas({319, 500}));
    EXPECT_TRUE(box.insideCanvas({320, 500}));
    EXPECT_TRUE(box.insideCanvas({2239, 500}));
    EXPECT_FALSE(box.insideCanvas({2240, 500}));
}

// A zero or negative side would give a useless scale to divide by, so each point maps to the
// canvas centre and none counts as inside.
TEST(LetterboxEdges, WindowWithoutAreaMapsEverythingToTheCentre) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 720}, std::pair{1280, 0}, std::pair{-5, 10}}) {
        const auto box = computeLetterbox(w, h);
        EXPECT_FALSE(box.insideCanvas({0, 0}));
        const Vec2 p = box.windowToCanvas({10, 10});
        EXPECT_FLOAT_EQ(p.x, 640.0f) << w << "x" << h;
        EXPECT_FLOAT_EQ(p.y, 360.0f) << w << "x" << h;
    }
}

}  // namespace
