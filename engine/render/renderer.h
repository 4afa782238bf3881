#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/letterbox.h"
#include "engine/render/texture_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class DrawContext;
class Drawable2D;
class Image;

// Draws the world (every enabled drawable through the main camera, in sorting order)
// and then the overlay (the UI canvases, hooked in by the application) onto the 1280 x 720 canvas. Either the canvas is a software
// surface of its own (headless runs, tests, benchmarks, and windows drawn in software, whose
// texture takes the surface's pixels once a frame) or a target texture of a window's hardware
// renderer; the platform scales the texture into the window.
class Renderer : public IFrameListener {
public:
    static std::unique_ptr<Renderer> createOffscreen(int width = kCanvasWidth, int height = kCanvasHeight);
    static std::unique_ptr<Renderer> createForWindow(SDL_Renderer* windowRenderer);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Listens to the runtime's frames; with drawEveryFrame each frame is drawn at its end,
    // otherwise only render() draws (headless runs draw just the frame they keep).
    void attach(Runtime& runtime, bool drawEveryFrame);
    void detach();
    void onFrameEnd() override;

    void render();
    // A copy of the canvas pixels as they are now.
    std::shared_ptr<Image> capture();
    // Writes the canvas as a PNG; false (and an error line) when it cannot.
    bool savePng(const std::string& path);

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Texture* canvasTexture() const { return canvasTexture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool rendered() const { return framesRendered_ > 0; }

    struct Stats {
        int drawables = 0;
        int drawCalls = 0;
        double milliseconds = 0.0;
    };
    const Stats& lastStats() const { return stats_; }

    // The renderer attached to the current runtime, if any.
    static Renderer* active();

    // What every renderer draws after the world, over it; an empty hook draws nothing.
    using OverlayDrawHook = std::function<void(DrawContext&)>;
    static void setOverlayDrawHook(OverlayDrawHook draw);

private:
    Renderer(SDL_Renderer* renderer, bool ownsRenderer, SDL_Surface* surface, SDL_Texture* canvas, int w, int h);
    bool lockCanvasTexture();

    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* canvasTexture_ = nullptr;
    bool drawsIntoCanvasTexture_ = false;  // surface_ is canvasTexture_'s memory, locked while drawing
    int width_ = kCanvasWidth;
    int height_ = kCanvasHeight;
    TextureCache textures_;
    Runtime* runtime_ = nullptr;
    bool drawEveryFrame_ = false;
    std::uint64_t framesRendered_ = 0;
    std::vector<Drawable2D*> order_;
    Stats stats_;
};

}  // namespace engine
