/*
 * Opens an SDL window, feeds its events to the engine and shows the renderer's canvas in it. The
 * constructor chooses hardware or software drawing, then connects the renderer, debug overlay and
 * input to the window; the destructor disconnects them before SDL's objects go. pollEvents() hands
 * each event to the overlay first, then to input, window keys and UI. present() copies the canvas
 * into a letterbox, draws the overlays on top, then sleeps as the pacer says and records the frame
 * time that drawOverlay() plots.
 */
#include "engine/app/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/app/debug_overlay.h"
#include "engine/input/input.h"
#include "engine/platform/application_info.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/render/draw_context.h"
#include "engine/render/font_library.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {
// Two seconds of history at 60 frames a second, and also the width of the graph in bars.
constexpr std::size_t kOverlayFrames = 120;

// A graphics device the system can drive. Without one a "hardware" renderer is OpenGL drawn by
// the processor (dozens of megabytes of libraries and a thread per core), slower and heavier than
// SDL's own software renderer.
bool hasGraphicsDevice() {
    std::error_code error;
    // With the error_code overload a missing or unreadable directory gives an empty range instead
    // of an exception, so the answer is then false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
}

// The size is in window points, the units of mouse events; on a HiDPI display the renderer's
// output has more pixels.
Vec2 windowSizeOf(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}
}  // namespace

SdlPlatform::SdlPlatform(Runtime& runtime, SdlPlatformOptions options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
    }
    // Touch and mouse are told apart by the UI and the input; no synthetic copies.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Decided before the window exists, because SDL reads these hints while it creates the window
    // and the renderer.
    const bool softwareOnly = !hasGraphicsDevice();
    if (softwareOnly) {
        // Drawn by SDL in software, and shown without a GL texture for the window either.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::string title = options.title.empty() ? ApplicationInfo::productName() : options.title;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 320, 180);

    const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (softwareOnly) {
        Log::info("No graphics device: drawing in software");
    } else {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsyncFlag);
    }
    // Reached without a graphics device, or when the hardware renderer could not be made; only the
    // second case is worth a warning.
    if (!sdlRenderer_) {
        if (!softwareOnly) Log::warning(std::string("No hardware renderer (") + SDL_GetError() + "), drawing in software");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        software_ = true;
    }
    if (!sdlRenderer_) {
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("Cannot make a renderer: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    // The creation flags are only a request, so the renderer is asked what it really is. Even an
    // accelerated request can leave software_ set here.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    software_ = software_ || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Log::info(std::string("Renderer: ") + info.name + (vsync_ ? ", vsync" : "") + ", paced at 60 frames a second");

    renderer_ = Renderer::createForWindow(sdlRenderer_);
    renderer_->attach(runtime, true);
    DebugOverlay::attach(window_, sdlRenderer_);

    Input::init();
    const Vec2 size = windowSizeOf(window_);
    Input::setWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));
    // The letterbox is worked out at each call, so a resize needs no new mapping. The lambda holds
    // `this`, which is why the destructor clears it.
    Input::setCanvasMapping([this](float px, float py) { return eventLetterbox().windowToCanvas({px, py}); });
    lastPresent_ = now();
}

SdlPlatform::~SdlPlatform() {
    // The overlay's ImGui backends use both the window and the SDL renderer, so they shut down
    // first. renderer_ follows while the SDL renderer that owns its textures is alive, and the
    // window goes after the renderer drawn into it.
    DebugOverlay::detach();
    Input::setCanvasMapping(nullptr);
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

double SdlPlatform::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Letterbox SdlPlatform::eventLetterbox() const {
    const Vec2 size = windowSizeOf(window_);
    return computeLetterbox(static_cast<int>(size.x), static_cast<int>(size.y));
}

bool SdlPlatform::pollEvents() {
    SDL_Event event;
    bool keepRunning = true;
    while (SDL_PollEvent(&event)) {
        // Noted before the overlay can take the event. The loop still drains the queue, so events
        // behind the quit are delivered too.
        if (event.type == SDL_QUIT) keepRunning = false;
        // An event taken here skips the window keys as well: F11, F12 and F3 do nothing while
        // ImGui wants the keyboard.
        if (DebugOverlay::handleEvent(event)) continue;
        Input::handleEvent(event);
        // Key repeats are left out, or holding F11 would flip fullscreen back and forth.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) handleKey(event);
        UISystem::handleEvent(event, eventLetterbox(), windowSizeOf(window_));
    }
    return keepRunning;
}

void SdlPlatform::handleKey(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) toggleFullscreen();
    if (key == SDLK_F12) saveScreenshot();
    if (key == SDLK_F3) showOverlay_ = !showOverlay_;
}

void SdlPlatform::toggleFullscreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain fullscreen bit, so a non-zero result covers
    // both kinds of fullscreen.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
    }
}

std::string SdlPlatform::saveScreenshot() {
    const std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    const std::filesystem::path dir = Paths::persistentDataPath();
    std::filesystem::path file = dir / (std::string("screenshot-") + stamp + ".png");
    // The stamp is exact to the second only; a second shot within the same second ends in "-2", a
    // third in "-3", and no earlier file is overwritten.
    for (int n = 2; std::filesystem::exists(file); ++n) {
        file = dir / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
    }
    return renderer_->savePng(file.string()) ? file.string() : std::string();
}

void SdlPlatform::present() {
    int outW = 0, outH = 0;
    // Output pixels, not the points of eventLetterbox(): at a scale of 2, a window 1280 points
    // wide is 2560 pixels here.
    SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH);
    const Letterbox box = computeLetterbox(outW, outH);
    // Drawing the canvas may leave a target texture or a clip rectangle set; either would keep the
    // copy below from reaching the whole window.
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_RenderSetClipRect(sdlRenderer_, nullptr);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    const SDL_Rect dst{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                       static_cast<int>(box.height)};
    // The canvas replaces what is under it, so any alpha left in its pixels does not let the black
    // show through.
    SDL_SetTextureBlendMode(renderer_->canvasTexture(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdlRenderer_, renderer_->canvasTexture(), nullptr, &dst);
    if (showOverlay_) drawOverlay();
    DebugOverlay::draw();
    SDL_RenderPresent(sdlRenderer_);

    // Paced whatever the renderer says about vsync: a display that does not wait (a virtual one,
    // a driver that ignores the request) would otherwise let the loop spin.
    const double wait = pacer_.waitAfterFrame(now());
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // Read after the sleep, so a sample spans the whole frame with its wait: about 16.7 ms at full
    // pace, however short the work was.
    const double presented = now();
    frameTimes_.push_back((presented - lastPresent_) * 1000.0);
    if (frameTimes_.size() > kOverlayFrames) frameTimes_.pop_front();
    lastPresent_ = presented;
}

void SdlPlatform::drawOverlay() {
    // Also keeps the average below from dividing by zero.
    if (frameTimes_.empty()) return;
    double sum = 0.0, worst = 0.0;
    for (double ms : frameTimes_) sum += ms, worst = std::max(worst, ms);
    const double average = sum / frameTimes_.size();
    char line[160];
    std::snprintf(line, sizeof line, "frame %.2f ms (worst %.2f)  %.0f fps  draw %.2f ms  %d drawables", average, worst,
                  average > 0 ? 1000.0 / average : 0.0, renderer_->lastStats().milliseconds, renderer_->lastStats().drawables);

    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 170);
    const SDL_Rect panel{8, 8, 560, 92};
    SDL_RenderFillRect(sdlRenderer_, &panel);
    // One bar per frame; the line marks 16.7 ms.
    for (std::size_t i = 0; i < frameTimes_.size(); ++i) {
        // 1.5 pixels per millisecond: 16.7 ms gives 25 pixels, the height of the marker line, and
        // 40 ms would give 60 but is cut to 50 to stay clear of the text.
        const int h = static_cast<int>(std::min(50.0, frameTimes_[i] * 1.5));
        // Red above 17.5 ms, green otherwise; the margin over 16.7 keeps ordinary jitter green.
        SDL_SetRenderDrawColor(sdlRenderer_, frameTimes_[i] > 17.5 ? 255 : 90, frameTimes_[i] > 17.5 ? 90 : 220, 90, 255);
        // Bars stand on y = 92 and grow upwards, 3 pixels wide every 4. A full history of 120 runs
        // from x = 16 to 496, inside the panel's right edge at 568.
        const SDL_Rect bar{16 + static_cast<int>(i) * 4, 92 - h, 3, h};
        SDL_RenderFillRect(sdlRenderer_, &bar);
    }
    SDL_SetRenderDrawColor(sdlRenderer_, 255, 255, 255, 120);
    SDL_RenderDrawLine(sdlRenderer_, 16, 92 - 25, 16 + static_cast<int>(kOverlayFrames) * 4, 92 - 25);
    // The numbers change each frame, so the text gets a new texture that lives just for this copy.
    // If either step fails, the graph appears without text.
    if (auto text = FontLibrary::renderText(line, 16, false, 0, TextAlign::Left)) {
        if (SDL_Texture* texture = SDL_CreateTextureFromSurface(sdlRenderer_, text->surface())) {
            const SDL_Rect at{16, 14, text->width(), text->height()};
            SDL_RenderCopy(sdlRenderer_, texture, nullptr, &at);
            SDL_DestroyTexture(texture);
        }
    }
}

}  // namespace engine
