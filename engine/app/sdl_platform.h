#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/app/frame_pacer.h"
#include "engine/app/platform.h"
#include "engine/render/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Renderer;
class Runtime;

struct SdlPlatformOptions {
    std::string title;  // empty: the product name from the application info
    int width = kCanvasWidth;
    int height = kCanvasHeight;
    bool fullscreen = false;
    bool vsync = true;
};

// The desktop window: a resizable, HiDPI-aware window whose 16:9 canvas is letterboxed
// into any size, the hardware renderer where there is a graphics device (SDL's software one
// otherwise, without OpenGL), paced at 60 frames a second whatever vsync does. It pumps device events to the
// input and the UI, toggles fullscreen (F11, Alt+Enter), writes a screenshot to the data
// directory (F12) and shows frame times (F3).
class SdlPlatform : public IPlatform {
public:
    // Throws std::runtime_error when no window can be made.
    SdlPlatform(Runtime& runtime, SdlPlatformOptions options = {});
    ~SdlPlatform() override;

    bool pollEvents() override;
    void present() override;
    double now() override;
    bool fixedFrames() const override { return false; }

    Renderer& renderer() { return *renderer_; }
    void toggleFullscreen();
    // Writes the last frame to the data directory; returns the file written (empty on failure).
    std::string saveScreenshot();
    // Letterbox in window points (the units of mouse events).
    Letterbox eventLetterbox() const;
    bool usesSoftwareRenderer() const { return software_; }
    bool hasVsync() const { return vsync_; }

private:
    void handleKey(const SDL_Event& event);
    void drawOverlay();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool software_ = false;
    bool vsync_ = false;
    bool showOverlay_ = false;
    double lastPresent_ = 0.0;
    FramePacer pacer_{60.0};
    std::deque<double> frameTimes_;  // milliseconds, newest last
};

}  // namespace engine
