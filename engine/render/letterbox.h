#pragma once
#include "engine/core/math.h"

namespace engine {

// The game draws on a fixed 16:9 canvas of 1280 x 720 units. In a window of any size the
// canvas is scaled uniformly to fit and centred, with bars on the two free sides.
constexpr int kCanvasWidth = 1280;
constexpr int kCanvasHeight = 720;

// Where the canvas lands inside a window, in window pixels (origin top-left, y down).
struct Letterbox {
    float x = 0.0f;
    float y = 0.0f;
    float width = kCanvasWidth;
    float height = kCanvasHeight;
    float scale = 1.0f;  // window pixels per canvas unit
    int canvasWidth = kCanvasWidth;
    int canvasHeight = kCanvasHeight;

    // Window pixels -> canvas units with the origin at the canvas's bottom-left, y up.
    // Points on the bars map outside [0, canvasWidth] x [0, canvasHeight].
    Vec2 windowToCanvas(Vec2 windowPoint) const;
    Vec2 canvasToWindow(Vec2 canvasPoint) const;
    bool insideCanvas(Vec2 windowPoint) const;
};

// The letterbox of the canvas in a window of the given size. A window with no area
// yields a zero-scale box that maps everything to the canvas centre.
Letterbox computeLetterbox(int windowWidth, int windowHeight, int canvasWidth = kCanvasWidth,
                           int canvasHeight = kCanvasHeight);

}  // namespace engine
