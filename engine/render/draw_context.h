#pragma once
#include <SDL_stdinc.h>

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/rect.h"

struct SDL_Renderer;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

class Image;
class TextureCache;
struct Sprite;

enum class BlendMode { Alpha, Additive };

// The camera's view of the world for one frame.
struct ViewTransform {
    Vec2 center;                  // world point at the canvas centre
    float pixelsPerUnit = 64.0f;  // canvas units per world unit
    float canvasWidth = 1280.0f;
    float canvasHeight = 720.0f;

    // World -> canvas units, origin top-left, y down (SDL's orientation).
    Vec2 worldToScreen(Vec2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + canvasWidth * 0.5f,
                canvasHeight * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    Vec2 screenToWorld(Vec2 screen) const {
        return {(screen.x - canvasWidth * 0.5f) / pixelsPerUnit + center.x,
                (canvasHeight * 0.5f - screen.y) / pixelsPerUnit + center.y};
    }
    Rect visibleWorld() const {
        const float w = canvasWidth / pixelsPerUnit, h = canvasHeight / pixelsPerUnit;
        return {center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    }
};

// What a drawable gets to draw with: the SDL renderer, the texture cache and the view.
// World drawing takes world units; canvas drawing takes canvas rectangles (y up).
class DrawContext {
public:
    // `pixels`: the surface a software renderer draws into, when it may be written directly.
    DrawContext(SDL_Renderer* renderer, TextureCache& textures, ViewTransform view, SDL_Surface* pixels = nullptr);

    SDL_Renderer* sdl() {
        settleClear();
        return renderer_;
    }
    const ViewTransform& view() const { return view_; }

    // A sprite with its pivot at `position`; a negative scale component mirrors it;
    // rotation in degrees counter-clockwise about the pivot.
    void drawSprite(const Sprite& sprite, Vec2 position, Vec2 scale, float rotation, Color tint,
                    BlendMode blend = BlendMode::Alpha);
    // A whole image centred on `center`, `size` world units.
    void drawImageWorld(const Image& image, Vec2 center, Vec2 size, Color tint, BlendMode blend = BlendMode::Alpha);

    // Canvas space (UI).
    void drawSpriteCanvas(const Sprite& sprite, const Rect& rect, Color tint);
    void drawSlicedCanvas(const Sprite& sprite, const Rect& rect, Color tint);
    void drawImageCanvas(const Image& image, const Rect& rect, Color tint);
    void fillCanvas(const Rect& rect, Color color);
    // Clips canvas and world drawing to the rectangle (intersected with the current clip).
    void pushClip(const Rect& canvasRect);
    void popClip();

    int drawCalls() const { return drawCalls_; }

    // The canvas is cleared to `rgb` before the first drawing, unless that drawing is opaque
    // art covering the whole canvas, which makes the clear a waste.
    void clearBeforeDrawing(const Uint8 rgb[3]);
    void settleClear();

private:
    void applyClip();
    bool coversCanvas(const SDL_FRect& dst) const;
    bool drawEnlarged(const Sprite& sprite, const SDL_FRect& dst, bool mirrored, Color tint, BlendMode blend);
    // `visiblePartOnly`: a clipped image is scaled only as far as it is on the canvas (a backdrop
    // that stays with the view keeps a copy of the view's size, not of its own).
    bool drawPrescaled(const Image& image, const SDL_Rect& src, const SDL_FRect& dst, Color tint, BlendMode blend,
                       bool opaque = false, bool visiblePartOnly = false);
    bool addOntoPixels(const Image& image, const SDL_Rect& src, int x, int y, int w, int h, Color tint);
    void copyCanvas(const Image& image, int sx, int sy, int sw, int sh, const Rect& rect, Color tint);

    SDL_Renderer* renderer_;
    TextureCache& textures_;
    ViewTransform view_;
    SDL_Surface* pixels_;
    Rect visible_;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
    bool pendingClear_ = false;
    Uint8 clearColor_[3] = {0, 0, 0};
};

}  // namespace engine
