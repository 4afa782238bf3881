/*
 * Turns SDL events into input state that game code can poll once per frame. Held state (keys, pad
 * buttons, axes, pointers) changes as soon as handleEvent sees an event, while presses, releases
 * and pointer events gather in a pending set. beginFrame, called by the frame hook, moves that set
 * into the current one, which keyDown, gamepadButtonDown, pointerEvents and their siblings read.
 * It all lives in one State object, with no locking around it. Losing focus or going to the
 * background releases keys and pointers and raises a pause request.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"

namespace engine {
namespace {

// SDL's MAX value is one past the last real button, so an index is valid only when it is below
// this count.
constexpr std::size_t kButtons = SDL_CONTROLLER_BUTTON_MAX;
constexpr std::size_t kAxes = SDL_CONTROLLER_AXIS_MAX;

// One frame's worth of changes. A key tapped and released between two frames sets both its down
// and up bits, so the tap shows even though the key is no longer held.
struct Edges {
    std::bitset<SDL_NUM_SCANCODES> keyDown, keyUp;
    std::bitset<kButtons> buttonDown, buttonUp;
    std::vector<PointerEvent> pointerEvents;
    void clear() { *this = Edges{}; }
};

// One controller, stored under its SDL instance id. The handle stays null when the record was
// created by a button or axis event instead of addPad, so it is checked before closing.
struct Pad {
    SDL_GameController* handle = nullptr;
    std::bitset<kButtons> held;
    std::array<float, kAxes> axes{};
};

// Lets the runtime drive Input::beginFrame. It sits inside the static State, so the pointer handed
// to the runtime outlives any single frame or runtime.
struct FrameHook final : IFrameListener {
    void onFrameBegin() override { Input::beginFrame(); }
    // Before every reader of this frame's presses and releases.
    int frameOrder() const override { return -100; }
};

// All input state. Defaults given here are repeated in Input::reset, so a new field needs a line
// there too.
struct State {
    std::bitset<SDL_NUM_SCANCODES> keys;
    std::map<SDL_JoystickID, Pad> pads;
    // Instance id of the pad whose sticks are read; -1 matches no pad.
    SDL_JoystickID lastPad = -1;
    // Events write to pending and the per-frame queries read current; beginFrame is the step
    // between them.
    Edges pending, current;
    std::vector<Pointer> pointers;
    std::function<Vec2(float, float)> canvasMapping;
    int windowWidth = 1280;
    int windowHeight = 720;
    InputDevice lastDevice = InputDevice::None;
    bool pauseRequested = false;
    bool focused = true;
    // Whether the left button's press was accepted; motion and releases count only while it is
    // set.
    bool mouseHeld = false;
    float stickDeadzone = Input::kDefaultStickDeadzone;
    float triggerDeadzone = Input::kDefaultTriggerDeadzone;
    FrameHook hook;
};

// Built on first use, so it does not depend on the order in which other static objects are
// initialized.
State& state() {
    static State s;
    return s;
}

Vec2 toCanvas(float px, float py) {
    const State& s = state();
    return s.canvasMapping ? s.canvasMapping(px, py) : Vec2{px, py};
}

// Queues the event and keeps the list of held pointers in step with it. Down adds the pointer, or
// just updates its position if the id is already listed; Move updates it; Up and Cancel remove it.
// The canvas position is computed here, so a mapping set later does not alter events already
// queued.
void pointerEvent(PointerPhase phase, std::int64_t id, float px, float py) {
    State& s = state();
    PointerEvent e{phase, id, toCanvas(px, py), Vec2{px, py}};
    s.pending.pointerEvents.push_back(e);
    auto it = std::find_if(s.pointers.begin(), s.pointers.end(), [&](const Pointer& p) { return p.id == id; });
    if (phase == PointerPhase::Down || phase == PointerPhase::Move) {
        if (it == s.pointers.end()) {
            if (phase == PointerPhase::Move) {
                s.pending.pointerEvents.pop_back();  // a move of a pointer that is not down
                return;
            }
            s.pointers.push_back(Pointer{id, e.canvas, e.pixel});
        } else {
            it->canvas = e.canvas;
            it->pixel = e.pixel;
        }
    } else if (it != s.pointers.end()) {
        s.pointers.erase(it);
    }
}

// Ends every held key and pointer as if let go: keys get an up edge, pointers a Cancel at their
// last position. Clearing the held state also makes handleEvent drop a late key or mouse release,
// so no second edge follows. Pad buttons are left as they are.
void releaseKeysAndPointers() {
    State& s = state();
    s.pending.keyUp |= s.keys;
    s.keys.reset();
    for (const Pointer& p : std::vector<Pointer>(s.pointers)) {
        s.pending.pointerEvents.push_back(PointerEvent{PointerPhase::Cancel, p.id, p.canvas, p.pixel});
    }
    s.pointers.clear();
    s.mouseHeld = false;
}

void requestPause() {
    state().pauseRequested = true;
}

// Finds the record for a pad that sent an event and makes it the one whose sticks gamepadStick
// reads. An unknown id gets a fresh, neutral record.
Pad& padFor(SDL_JoystickID id) {
    State& s = state();
    s.lastPad = id;
    return s.pads[id];
}

void addPad(int deviceIndex) {
    State& s = state();
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::warning(std::string("Input: game controller ") + std::to_string(deviceIndex) +
                     " cannot be opened: " + SDL_GetError());
        return;
    }
    // Button, axis and removal events carry the instance id, not the device index used for
    // opening, so the id is the map key.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Pad& pad = s.pads[id];
    if (pad.handle && pad.handle != controller) {
        SDL_GameControllerClose(controller);  // already open (announced twice)
        return;
    }
    pad.handle = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::info(std::string("Input: game controller connected: ") + (name ? name : "unnamed"));
}

void removePad(SDL_JoystickID id) {
    State& s = state();
    auto it = s.pads.find(id);
    if (it == s.pads.end()) return;
    s.pending.buttonUp |= it->second.held;
    if (it->second.handle) SDL_GameControllerClose(it->second.handle);
    s.pads.erase(it);
    // The map is ordered, so the sticks pass to the remaining pad with the lowest instance id, or
    // to none.
    if (s.lastPad == id) s.lastPad = s.pads.empty() ? -1 : s.pads.begin()->first;
    Log::info("Input: game controller disconnected");
}

bool anyPadHolds(std::size_t button) {
    for (const auto& [id, pad] : state().pads) {
        if (pad.held[button]) return true;
    }
    return false;
}

// Records a button change for one pad and derives edges for all pads together. If two pads hold
// the same button, letting go of the first gives no up edge; letting go of the second does.
void padButton(const SDL_ControllerButtonEvent& e, bool down) {
    if (e.button >= kButtons) return;
    State& s = state();
    Pad& pad = padFor(e.which);
    // A repeated state is not a change and must not produce another edge.
    if (pad.held[e.button] == down) return;
    pad.held[e.button] = down;
    if (down) {
        s.pending.buttonDown.set(e.button);
        s.lastDevice = InputDevice::Gamepad;
    } else if (!anyPadHolds(e.button)) {
        s.pending.buttonUp.set(e.button);
    }
}

void padAxis(const SDL_ControllerAxisEvent& e) {
    if (e.axis >= kAxes) return;
    State& s = state();
    // SDL axes run from -32768 to 32767, so the lowest value would give slightly less than -1
    // without the clamp.
    const float value = std::clamp(static_cast<float>(e.value) / 32767.0f, -1.0f, 1.0f);
    padFor(e.which).axes[e.axis] = value;
    const bool trigger = e.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Only a push beyond the deadzone counts as using the gamepad; otherwise the jitter of a
    // resting stick would keep taking lastDevice from the keyboard or touch.
    if (std::fabs(value) > (trigger ? s.triggerDeadzone : s.stickDeadzone)) s.lastDevice = InputDevice::Gamepad;
}

// SDL reports a finger as a fraction of the window, so x = 0.5 in a window 1280 wide becomes 640.
// The size comes from the event's own window if it can be found, else from the last one stored.
Vec2 touchPixels(const SDL_TouchFingerEvent& e) {
    const State& s = state();
    int w = s.windowWidth, h = s.windowHeight;
    if (SDL_Window* window = e.windowID ? SDL_GetWindowFromID(e.windowID) : nullptr) SDL_GetWindowSize(window, &w, &h);
    return {e.x * static_cast<float>(w), e.y * static_cast<float>(h)};
}

void windowEvent(const SDL_WindowEvent& e) {
    State& s = state();
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            s.focused = false;
            requestPause();
            releaseKeysAndPointers();  // their releases go to the window that now has focus
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            s.focused = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Input::setWindowSize(e.data1, e.data2);
            break;
        default:
            break;
    }
}

// Cuts values inside the deadzone to zero and stretches the rest over the full range, so output
// starts at 0 at the edge instead of jumping. With a deadzone of 0.2, an input of 0.6 gives (0.6 -
// 0.2) / 0.8 = 0.5. The deadzone must stay below 1 to avoid dividing by zero; the setters cap it
// at 0.95.
float applyDeadzone(float value, float deadzone) {
    const float magnitude = std::fabs(value);
    if (magnitude <= deadzone) return 0.0f;
    return std::copysign(std::min(1.0f, (magnitude - deadzone) / (1.0f - deadzone)), value);
}

}  // namespace

void Input::init() {
    const std::string database = Paths::asset("input/gamecontrollerdb.txt");
    // The database is optional, so its absence is passed over without a warning.
    if (std::filesystem::exists(database)) {
        const int added = loadGamepadMappings(database);
        if (added >= 0) Log::info("Input: " + std::to_string(added) + " game controller mappings loaded");
    }
}

int Input::loadGamepadMappings(const std::string& path) {
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0) Log::warning("Input: controller mappings '" + path + "' cannot be read: " + SDL_GetError());
    return added;
}

void Input::handleEvent(const SDL_Event& event) {
    State& s = state();
    // Done on each event, so the hook reaches whichever runtime is current by then. Without a
    // runtime the edges simply wait in pending until beginFrame is called.
    if (Runtime* runtime = Runtime::currentOrNull()) runtime->addFrameListener(&s.hook);
    switch (event.type) {
        case SDL_KEYDOWN:
            // Auto-repeat is skipped, so holding a key gives a single down edge. A key released by
            // focus loss also stays up until it is really pressed again.
            if (event.key.repeat || event.key.keysym.scancode >= SDL_NUM_SCANCODES) break;
            s.keys.set(event.key.keysym.scancode);
            s.pending.keyDown.set(event.key.keysym.scancode);
            s.lastDevice = InputDevice::Keyboard;
            break;
        case SDL_KEYUP:
            if (event.key.keysym.scancode >= SDL_NUM_SCANCODES) break;
            if (!s.keys.test(event.key.keysym.scancode)) break;  // already released on focus loss
            s.keys.reset(event.key.keysym.scancode);
            s.pending.keyUp.set(event.key.keysym.scancode);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here SDL puts a device index in which; in the removal event below the same field is
            // an instance id.
            addPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removePad(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            padButton(event.cbutton, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            padButton(event.cbutton, false);
            break;
        case SDL_CONTROLLERAXISMOTION:
            padAxis(event.caxis);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
            const Vec2 p = touchPixels(event.tfinger);
            const PointerPhase phase = event.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
            if (phase == PointerPhase::Down) s.lastDevice = InputDevice::Touch;
            pointerEvent(phase, static_cast<std::int64_t>(event.tfinger.fingerId), p.x, p.y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also synthesizes mouse events from touches; the finger events already cover
            // those, so counting both would double each tap.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Drops a release whose press was already cancelled by focus loss, and a press that is
            // already held.
            if (down == s.mouseHeld) break;
            s.mouseHeld = down;
            if (down) s.lastDevice = InputDevice::Mouse;
            pointerEvent(down ? PointerPhase::Down : PointerPhase::Up, PointerEvent::kMouseId,
                         static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            // Hovering without the button held is not pointer input, so it produces no event.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !s.mouseHeld) break;
            pointerEvent(PointerPhase::Move, PointerEvent::kMouseId, static_cast<float>(event.motion.x),
                         static_cast<float>(event.motion.y));
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // If both background events arrive, the second finds nothing held and adds no further
            // releases.
            requestPause();
            releaseKeysAndPointers();
            break;
        default:
            break;
    }
}

// Replaces the previous frame's edges, so each edge is visible for exactly one frame. A second
// call within a frame would discard edges nobody has read yet.
void Input::beginFrame() {
    State& s = state();
    s.current = std::move(s.pending);
    // Needed after the move: moving a bitset merely copies it, so without this the same presses
    // would show up again next frame.
    s.pending.clear();
}

void Input::reset() {
    State& s = state();
    // Handles are closed before the map is cleared, since it holds the pointers needed to close
    // them.
    for (auto& [id, pad] : s.pads) {
        if (pad.handle) SDL_GameControllerClose(pad.handle);
    }
    if (Runtime* runtime = Runtime::currentOrNull()) runtime->removeFrameListener(&s.hook);
    s.keys.reset();
    s.pads.clear();
    s.lastPad = -1;
    s.pending.clear();
    s.current.clear();
    s.pointers.clear();
    s.canvasMapping = nullptr;
    s.windowWidth = 1280;
    s.windowHeight = 720;
    s.lastDevice = InputDevice::None;
    s.pauseRequested = false;
    s.focused = true;
    s.mouseHeld = false;
    s.stickDeadzone = kDefaultStickDeadzone;
    s.triggerDeadzone = kDefaultTriggerDeadzone;
}

// Held state, updated as events arrive. The range checks make codes outside the table read as not
// held, where bitset::test would throw.
bool Input::key(SDL_Scancode code) { return code >= 0 && code < SDL_NUM_SCANCODES && state().keys.test(code); }
bool Input::keyDown(SDL_Scancode code) {
    return code >= 0 && code < SDL_NUM_SCANCODES && state().current.keyDown.test(code);
}
bool Input::keyUp(SDL_Scancode code) {
    return code >= 0 && code < SDL_NUM_SCANCODES && state().current.keyUp.test(code);
}

int Input::gamepadCount() { return static_cast<int>(state().pads.size()); }

bool Input::gamepadButton(SDL_GameControllerButton button) {
    return button >= 0 && static_cast<std::size_t>(button) < kButtons && anyPadHolds(button);
}
bool Input::gamepadButtonDown(SDL_GameControllerButton button) {
    return button >= 0 && static_cast<std::size_t>(button) < kButtons && state().current.buttonDown.test(button);
}
bool Input::gamepadButtonUp(SDL_GameControllerButton button) {
    return button >= 0 && static_cast<std::size_t>(button) < kButtons && state().current.buttonUp.test(button);
}

// Reads the stick of the pad used last; with no such pad it returns zero. The deadzone applies to
// the length, keeping the direction: raw (0.3, 0.4) has length 0.5, which becomes 0.375 with a
// deadzone of 0.2, giving (0.225, 0.3).
Vec2 Input::gamepadStick(bool right) {
    const State& s = state();
    auto it = s.pads.find(s.lastPad);
    if (it == s.pads.end()) return {};
    const auto& axes = it->second.axes;
    const Vec2 raw{axes[right ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_LEFTX],
                   -axes[right ? SDL_CONTROLLER_AXIS_RIGHTY : SDL_CONTROLLER_AXIS_LEFTY]};
    // Radial, so a diagonal push is not cut to an axis.
    const float magnitude = raw.length();
    // Also keeps a centred stick, with length 0, from reaching the division below.
    if (magnitude <= s.stickDeadzone) return {};
    // A corner push can be longer than 1, so it is capped; (1, 1) comes out with length 1.
    const float scaled = applyDeadzone(std::min(magnitude, 1.0f), s.stickDeadzone);
    return raw * (scaled / magnitude);
}

// Takes the hardest pull over all pads, then applies the deadzone once to that value.
float Input::gamepadTrigger(bool right) {
    const State& s = state();
    float strongest = 0.0f;
    for (const auto& [id, pad] : s.pads) {
        strongest = std::max(strongest, pad.axes[right ? SDL_CONTROLLER_AXIS_TRIGGERRIGHT : SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
    }
    return applyDeadzone(strongest, s.triggerDeadzone);
}

void Input::setStickDeadzone(float deadzone) { state().stickDeadzone = std::clamp(deadzone, 0.0f, 0.95f); }
void Input::setTriggerDeadzone(float deadzone) { state().triggerDeadzone = std::clamp(deadzone, 0.0f, 0.95f); }

const std::vector<PointerEvent>& Input::pointerEvents() { return state().current.pointerEvents; }
const std::vector<Pointer>& Input::pointers() { return state().pointers; }
void Input::setCanvasMapping(std::function<Vec2(float, float)> mapping) { state().canvasMapping = std::move(mapping); }

void Input::setWindowSize(int width, int height) {
    // An empty size would place every touch at zero, so the last usable size is kept.
    if (width <= 0 || height <= 0) return;
    state().windowWidth = width;
    state().windowHeight = height;
}

InputDevice Input::lastDevice() { return state().lastDevice; }

// Reading clears the flag, so several requests made before one call are answered as one.
bool Input::takePauseRequest() {
    const bool requested = state().pauseRequested;
    state().pauseRequested = false;
    return requested;
}

bool Input::hasFocus() { return state().focused; }

}  // namespace engine
