/*
 * Runs a caller's ImGui panel over an SDL window, with the panel, window, renderer and started
 * flag in one static State. attach() only stores the pointers; the first draw() that has a panel
 * creates the ImGui context. handleEvent() feeds that context, and detach() must run while the
 * window and renderer still exist.
 */
#include "engine/app/debug_overlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

namespace engine {
namespace {
struct State {
    DebugOverlay::Panel panel;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool started = false;
};
State& state() {
    static State s;
    return s;
}

// ImGui starts with the first frame that has a panel to draw.
bool start() {
    State& s = state();
    if (s.started) return true;
    if (!s.window || !s.renderer) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Without a file name ImGui neither loads nor saves window layout on disk.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(s.window);
    ImGui_ImplSDLRenderer_Init(s.renderer);
    s.started = true;
    return true;
}
}  // namespace

void DebugOverlay::setPanel(Panel panel) { state().panel = std::move(panel); }

bool DebugOverlay::hasPanel() { return static_cast<bool>(state().panel); }

void DebugOverlay::attach(SDL_Window* window, SDL_Renderer* renderer) {
    state().window = window;
    state().renderer = renderer;
}

void DebugOverlay::detach() {
    State& s = state();
    // The reverse of start(): both backends need the context, so it goes last. The panel is kept,
    // so drawing resumes after another attach().
    if (s.started) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        s.started = false;
    }
    s.window = nullptr;
    s.renderer = nullptr;
}

bool DebugOverlay::handleEvent(const SDL_Event& event) {
    // Until start() has run there is no ImGui context, and GetIO() needs one.
    if (!state().started || !state().panel) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void DebugOverlay::draw() {
    State& s = state();
    if (!s.panel || !start()) return;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    s.panel();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
