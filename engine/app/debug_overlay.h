#pragma once
#include <functional>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

// A Dear ImGui panel drawn over the window, at the window's own resolution, after the canvas.
// Only the desktop window shows it (headless runs have none); the panel's ImGui calls are made
// once per presented frame on the main thread. While ImGui wants the mouse or keyboard, those
// events go to it and not to the game.
class DebugOverlay {
public:
    using Panel = std::function<void()>;

    // An empty panel removes it.
    static void setPanel(Panel panel);
    static bool hasPanel();

    // The window's side (SdlPlatform).
    static void attach(SDL_Window* window, SDL_Renderer* renderer);
    static void detach();
    // True when ImGui takes the event.
    static bool handleEvent(const SDL_Event& event);
    static void draw();
};

}  // namespace engine
