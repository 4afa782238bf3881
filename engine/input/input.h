#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The device the player touched last, so the game can show or hide on-screen controls.
enum class InputDevice { None, Keyboard, Gamepad, Touch, Mouse };

enum class PointerPhase { Down, Move, Up, Cancel };

// A finger or the mouse's left button. Touch ids are the finger ids; the mouse is kMouseId.
struct PointerEvent {
    static constexpr std::int64_t kMouseId = -1;
    PointerPhase phase = PointerPhase::Down;
    std::int64_t id = kMouseId;
    Vec2 canvas;  // through the canvas mapping
    Vec2 pixel;   // window pixels
};

struct Pointer {
    std::int64_t id = PointerEvent::kMouseId;
    Vec2 canvas;
    Vec2 pixel;
};

// Device state as events arrive: keys by scancode, game controllers (hot-plugged), touch
// and mouse pointers. "Down" and "Up" are edges of the current frame; held state lasts.
// The platform hands every SDL event to handleEvent; the runtime's frame begin moves the
// edges gathered since the last frame into view (beginFrame).
class Input {
public:
    static constexpr float kDefaultStickDeadzone = 0.2f;
    static constexpr float kDefaultTriggerDeadzone = 0.1f;

    // Loads the SDL game-controller mapping database from <assets>/input/gamecontrollerdb.txt
    // when present (SDL's built-in mappings apply otherwise).
    static void init();
    static void handleEvent(const SDL_Event& event);
    // Publishes the edges received since the previous call. Runs at each frame's start.
    static void beginFrame();
    static void reset();

    // Keyboard.
    static bool key(SDL_Scancode code);
    static bool keyDown(SDL_Scancode code);
    static bool keyUp(SDL_Scancode code);

    // Game controllers: buttons and triggers of any connected pad, sticks of the pad used last.
    static int gamepadCount();
    static bool gamepadButton(SDL_GameControllerButton button);
    static bool gamepadButtonDown(SDL_GameControllerButton button);
    static bool gamepadButtonUp(SDL_GameControllerButton button);
    // -1..1 on both axes, y up, zero inside the deadzone and rescaled outside it.
    static Vec2 gamepadStick(bool right = false);
    static float gamepadTrigger(bool right = false);
    static void setStickDeadzone(float deadzone);
    static void setTriggerDeadzone(float deadzone);
    // Number of SDL mappings added; -1 when the file cannot be read.
    static int loadGamepadMappings(const std::string& path);

    // Pointers (fingers, left mouse button), in canvas coordinates.
    static const std::vector<PointerEvent>& pointerEvents();
    static const std::vector<Pointer>& pointers();
    // Window pixels -> canvas coordinates (the renderer's letterbox). Identity by default.
    static void setCanvasMapping(std::function<Vec2(float px, float py)> mapping);
    // Window size in pixels, to place touches (SDL gives them as fractions of the window).
    static void setWindowSize(int width, int height);

    static InputDevice lastDevice();

    // Losing window focus (or the app going to the background) asks the game to pause.
    // True once per request.
    static bool takePauseRequest();
    static bool hasFocus();
};

}  // namespace engine
