/*
 * Draws a frame into a canvas that takes one of three forms, picked by the create functions: a
 * memory surface, a streaming texture whose locked memory serves as the surface, or a target
 * texture of the window's own renderer. render() readies the canvas, takes view and background
 * from the main camera, draws the sorted drawables and then the overlay, and releases the canvas.
 * attach() ties it to a runtime's frames and makes it the active renderer; detach() undoes both.
 * surface_ and drawsIntoCanvasTexture_ tell render() and capture() which form they have.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/platform/log.h"
#include "engine/render/camera2d.h"
#include "engine/render/draw_context.h"
#include "engine/render/drawable.h"
#include "engine/render/image.h"

namespace engine {
namespace {
Renderer*& activeSlot() {
    static Renderer* r = nullptr;
    return r;
}
// One hook shared by all renderers, kept in a function static so that it exists whenever it is
// first asked for.
Renderer::OverlayDrawHook& overlayDrawHook() {
    static Renderer::OverlayDrawHook draw;
    return draw;
}
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, bool ownsRenderer, SDL_Surface* surface, SDL_Texture* canvas, int w, int h)
    : renderer_(renderer), ownsRenderer_(ownsRenderer), surface_(surface), canvasTexture_(canvas), width_(w), height_(h),
      textures_(renderer) {}

// The returned object owns both the surface and the software renderer drawing into it. SDL does
// not free the surface with the renderer, hence the separate cleanup on failure.
std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw std::runtime_error(std::string("Cannot make the drawing surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("Cannot make the software renderer: ") + SDL_GetError());
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, true, surface, nullptr, width, height));
}

// The window's renderer stays the caller's and must outlive the result, because the canvas texture
// belongs to it in both branches.
std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Renderer* windowRenderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(windowRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        // Drawn into memory of its own, which glows are added to directly, and handed to the
        // window's texture once a frame.
        // The surface is the texture's own memory while the texture is locked, which it is
        // whenever the canvas is drawn: no second copy of the canvas.
        SDL_Texture* canvas = SDL_CreateTexture(windowRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                kCanvasWidth, kCanvasHeight);
        if (!canvas) throw std::runtime_error(std::string("Cannot make the canvas texture: ") + SDL_GetError());
        void* pixels = nullptr;
        int pitch = 0;
        SDL_Surface* surface = nullptr;
        // This first lock only learns the address and pitch of the texture's memory. The surface
        // made from them wraps that memory without owning it, so it may be drawn to only between
        // lockCanvasTexture() and the unlock.
        if (SDL_LockTexture(canvas, nullptr, &pixels, &pitch) == 0) {
            surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kCanvasWidth, kCanvasHeight, 32, pitch,
                                                         SDL_PIXELFORMAT_ARGB8888);
            SDL_UnlockTexture(canvas);
        }
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) {
            // Copied before the cleanup, whose SDL calls could replace the error text.
            const std::string error = SDL_GetError();
            if (surface) SDL_FreeSurface(surface);
            SDL_DestroyTexture(canvas);
            throw std::runtime_error("Cannot make the software renderer: " + error);
        }
        auto drawn = std::unique_ptr<Renderer>(new Renderer(renderer, true, surface, canvas, kCanvasWidth, kCanvasHeight));
        drawn->drawsIntoCanvasTexture_ = true;
        return drawn;
    }
    SDL_Texture* canvas = SDL_CreateTexture(windowRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            kCanvasWidth, kCanvasHeight);
    if (!canvas) throw std::runtime_error(std::string("Cannot make the canvas texture: ") + SDL_GetError());
    return std::unique_ptr<Renderer>(new Renderer(windowRenderer, false, nullptr, canvas, kCanvasWidth, kCanvasHeight));
}

// The order matters: cached textures go before the renderer they were made with, and the surface
// goes last because the software renderer draws into it. A window's renderer is left alone.
Renderer::~Renderer() {
    detach();
    textures_.clear();
    if (canvasTexture_) SDL_DestroyTexture(canvasTexture_);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Detaching first keeps a second attach from leaving this object listening to two runtimes. The
// renderer attached last is the active one.
void Renderer::attach(Runtime& runtime, bool drawEveryFrame) {
    detach();
    runtime_ = &runtime;
    drawEveryFrame_ = drawEveryFrame;
    runtime.addFrameListener(this);
    activeSlot() = this;
}

void Renderer::detach() {
    // A runtime that is already gone has dropped its listeners with it.
    if (runtime_ && Runtime::currentOrNull() == runtime_) runtime_->removeFrameListener(this);
    runtime_ = nullptr;
    // Another renderer may have been attached since, and it must stay active.
    if (activeSlot() == this) activeSlot() = nullptr;
}

Renderer* Renderer::active() { return activeSlot(); }

void Renderer::setOverlayDrawHook(OverlayDrawHook draw) { overlayDrawHook() = std::move(draw); }

void Renderer::onFrameEnd() {
    if (drawEveryFrame_) render();
}

void Renderer::render() {
    const auto start = std::chrono::steady_clock::now();
    if (canvasTexture_ && !surface_) SDL_SetRenderTarget(renderer_, canvasTexture_);
    // A frame that cannot be locked is dropped before it is counted, so rendered() and the
    // statistics keep their earlier values.
    if (drawsIntoCanvasTexture_ && !lockCanvasTexture()) return;
    SDL_RenderSetClipRect(renderer_, nullptr);

    const Camera2D* camera = Camera2D::main();
    ViewTransform view;
    view.canvasWidth = static_cast<float>(width_);
    view.canvasHeight = static_cast<float>(height_);
    // Used when there is no main camera: a 720 pixel high canvas gives 720 / 11.25 = 64 pixels per
    // unit.
    view.pixelsPerUnit = height_ / (2.0f * 5.625f);
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    if (camera) {
        view = camera->viewTransform(view.canvasWidth, view.canvasHeight);
        background = camera->backgroundColor;
    }
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Values outside 0 to 1
    // are clamped first, as the cast could not hold them.
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    DrawContext context(renderer_, textures_, view, surface_);
    const Uint8 clearColor[3] = {byte(background.r), byte(background.g), byte(background.b)};
    context.clearBeforeDrawing(clearColor);
    Drawable2D::sortedForDrawing(order_);
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->draw(context);
    if (overlayDrawHook()) overlayDrawHook()(context);
    context.settleClear();
    SDL_RenderSetClipRect(renderer_, nullptr);

    // SDL queues draw commands, so they have to be carried out while the texture's memory is still
    // locked.
    if (surface_) SDL_RenderFlush(renderer_);
    if (drawsIntoCanvasTexture_) SDL_UnlockTexture(canvasTexture_);
    if (canvasTexture_ && !surface_) SDL_SetRenderTarget(renderer_, nullptr);
    textures_.endFrame();
    ++framesRendered_;
    // Counts the world's drawables only; drawCalls comes from the context that the overlay draws
    // through as well.
    stats_.drawables = static_cast<int>(order_.size());
    stats_.drawCalls = context.drawCalls();
    stats_.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// On success the texture is left locked and the caller must unlock it. The pitch has to match
// because surface_ keeps the one it was created with; a different one would shear the rows.
bool Renderer::lockCanvasTexture() {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(canvasTexture_, nullptr, &pixels, &pitch) != 0 || pitch != surface_->pitch) {
        Log::error(std::string("Cannot draw into the canvas texture: ") + SDL_GetError());
        // The lock itself worked but the pitch differed, so it is given back here.
        if (pixels) SDL_UnlockTexture(canvasTexture_);
        return false;
    }
    surface_->pixels = pixels;  // the same memory each time with SDL's software textures
    return true;
}

// Reads what is on the canvas without drawing a new frame. The copy is freed here on failure and
// handed to the image on success.
std::shared_ptr<Image> Renderer::capture() {
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    if (surface_) {
        if (drawsIntoCanvasTexture_ && !lockCanvasTexture()) {
            SDL_FreeSurface(copy);
            return nullptr;
        }
        SDL_RenderFlush(renderer_);
        SDL_BlitSurface(surface_, nullptr, copy, nullptr);
        if (drawsIntoCanvasTexture_) SDL_UnlockTexture(canvasTexture_);
    } else {
        // Without a surface there is always a canvas texture. SDL reads from the current target,
        // so the canvas is selected for the read and the window restored before the result is
        // checked.
        SDL_SetRenderTarget(renderer_, canvasTexture_);
        const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch);
        SDL_SetRenderTarget(renderer_, nullptr);
        if (rc != 0) {
            Log::error(std::string("Cannot read the canvas: ") + SDL_GetError());
            SDL_FreeSurface(copy);
            return nullptr;
        }
    }
    return Image::adopt(copy);
}

bool Renderer::savePng(const std::string& path) {
    // Draws only if no frame has been completed yet; otherwise the picture is the last frame
    // drawn.
    if (!rendered()) render();
    auto image = capture();
    if (!image) return false;
    // Screenshots are opaque whatever the drawing did to the alpha channel.
    auto* pixels = static_cast<Uint32*>(image->surface()->pixels);
    // The pitch is in bytes and a pixel takes four, so a pitch of 5120 steps 1280 pixels per row.
    const int stride = image->surface()->pitch / 4;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) pixels[y * stride + x] |= 0xFF000000u;
    }
    if (IMG_SavePNG(image->surface(), path.c_str()) != 0) {
        Log::error("Cannot write screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    Log::info("Screenshot written to " + path);
    return true;
}

}  // namespace engine
