/*
 * Feeds hand-built SDL events straight into the engine's static input state and checks what game
 * code reads back: key and button edges, focus and pause, gamepads, the last device used and
 * canvas pointers. Held state, stick values and the last device change as soon as an event is
 * handled, while edges and pointer events are published by the next frame and last for that frame.
 * That is why many checks come after frames(1). The state is shared by the whole process, so the
 * fixture resets it around each test.
 */
#include "engine/input/input.h"
#include "engine_fixture.h"

using engine::Input;
using engine::InputDevice;
using engine::PointerPhase;

namespace {

// The event is zeroed first, so fields not set here read as 0. A nonzero repeat marks the system's
// key repeat, not a new press.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// pad is the joystick instance id. Tests make ids up, since no controller has to be open for these
// events.
SDL_Event buttonEvent(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event axisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    // Scales -1..1 to SDL's signed 16-bit range: 0.05 becomes 1638 and -1 becomes -32767. value
    // must stay within -1..1 to fit.
    e.caxis.value = static_cast<Sint16>(value * 32767.0f);
    return e;
}

// x and y are fractions of the window, not pixels. Passing SDL_MOUSE_TOUCHID as the device marks a
// touch that SDL made from the mouse.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event mouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, and motion and button events lay out their fields differently, so the
    // member filled must match the type. SDL_TOUCH_MOUSEID in which marks a mouse event made from
    // a touch.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// a and b carry the new width and height for a size change; focus events leave them at 0.
SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

}  // namespace

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Input is static and would carry held keys or pads from one test into the next. TearDown
        // mirrors the order, resetting input before the base fixture goes away.
        Input::reset();
    }
    void TearDown() override {
        Input::reset();
        EngineTest::TearDown();
    }
    // Bypasses SDL's event queue, so the event has been handled when this returns.
    void send(const SDL_Event& e) { Input::handleEvent(e); }
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndHeldKeysLast) {
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(Input::key(SDL_SCANCODE_SPACE));
    frames(1);
    EXPECT_TRUE(Input::keyDown(SDL_SCANCODE_SPACE));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1));  // key repeat: no new press
    frames(1);
    EXPECT_FALSE(Input::keyDown(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(Input::key(SDL_SCANCODE_SPACE));
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    frames(1);
    EXPECT_TRUE(Input::keyUp(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(Input::key(SDL_SCANCODE_SPACE));
    frames(1);
    EXPECT_FALSE(Input::keyUp(SDL_SCANCODE_SPACE));

    // A tap between two frames is still seen as a press and a release.
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_A));
    // Both events fall before one publish, so both edges show while the held state is already
    // false. Comparing held state between frames would miss the tap.
    frames(1);
    EXPECT_TRUE(Input::keyDown(SDL_SCANCODE_A));
    EXPECT_TRUE(Input::keyUp(SDL_SCANCODE_A));
    EXPECT_FALSE(Input::key(SDL_SCANCODE_A));
    EXPECT_EQ(Input::lastDevice(), InputDevice::Keyboard);

    // Whoever calls it first, publishing twice in a frame does not lose the edges.
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_B));
    frames(1);
    EXPECT_TRUE(Input::keyDown(SDL_SCANCODE_B));
}

// A reader that looks at the frame's presses from its own frame hook.
struct PressReader final : engine::IFrameListener {
    std::vector<bool> seen;
    void onFrameBegin() override { seen.push_back(Input::keyDown(SDL_SCANCODE_J)); }
};

TEST_F(InputTest, FrameHooksAddedBeforeTheDevicesStillSeeThisFramesPresses) {
    PressReader reader;
    runtime->addFrameListener(&reader);  // before the devices' own hook, which the first event adds
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_J));
    frames(2);
    runtime->removeFrameListener(&reader);
    // The reader sees the press in the first frame and not in the second. If presses were
    // published after its hook ran, it would read false and then true.
    EXPECT_EQ(reader.seen, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, LosingFocusAsksForAPauseOnceAndReleasesHeldKeys) {
    // A key and a mouse button are both down when focus goes, so both kinds of release can be
    // checked.
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    send(mouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));
    frames(1);
    EXPECT_FALSE(Input::takePauseRequest());
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(Input::hasFocus());
    frames(1);
    EXPECT_FALSE(Input::key(SDL_SCANCODE_RIGHT));
    EXPECT_TRUE(Input::keyUp(SDL_SCANCODE_RIGHT));
    EXPECT_TRUE(Input::pointers().empty());
    ASSERT_FALSE(Input::pointerEvents().empty());
    // The pointer ends with Cancel and not Up, so losing focus can't be taken for a finished
    // click.
    EXPECT_EQ(Input::pointerEvents().back().phase, PointerPhase::Cancel);
    EXPECT_TRUE(Input::takePauseRequest());
    // Taking the request clears it, so one focus loss gives a single pause.
    EXPECT_FALSE(Input::takePauseRequest());
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT));  // the late release adds nothing
    frames(1);
    EXPECT_FALSE(Input::keyUp(SDL_SCANCODE_RIGHT));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(Input::hasFocus());
    EXPECT_FALSE(Input::takePauseRequest());

    SDL_Event background{};
    // Going to the background arrives as an app event, not a window event, and must ask for a
    // pause as well.
    background.type = SDL_APP_WILLENTERBACKGROUND;
    send(background);
    EXPECT_TRUE(Input::takePauseRequest());
}

TEST_F(InputTest, GamepadButtonsAcrossPadsAndUnplugging) {
    send(buttonEvent(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_A));
    // No device-added event is sent: a button event from an unknown id is enough for the pad to be
    // counted.
    send(buttonEvent(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_A));
    frames(1);
    EXPECT_EQ(Input::gamepadCount(), 2);
    EXPECT_TRUE(Input::gamepadButtonDown(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(Input::lastDevice(), InputDevice::Gamepad);
    send(buttonEvent(SDL_CONTROLLERBUTTONUP, 3, SDL_CONTROLLER_BUTTON_A));
    frames(1);
    EXPECT_TRUE(Input::gamepadButton(SDL_CONTROLLER_BUTTON_A));  // the other pad still holds it
    // Pads are merged into one button state, so the release edge waits until the last pad holding
    // the button lets go.
    EXPECT_FALSE(Input::gamepadButtonUp(SDL_CONTROLLER_BUTTON_A));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 4;
    // Pad 4 still holds A here. Removing it has to release the button, as no button-up event will
    // follow.
    send(removed);
    frames(1);
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_FALSE(Input::gamepadButton(SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(Input::gamepadButtonUp(SDL_CONTROLLER_BUTTON_A));

    // A device that cannot be opened is reported, not fatal.
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an added device SDL puts a device index in which, not an instance id. No device has
    // index 57, so opening it fails and pad 3 remains the only one counted.
    added.cdevice.which = 57;
    send(added);
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_LT(Input::loadGamepadMappings("/nonexistent/gamecontrollerdb.txt"), 0);
}

TEST_F(InputTest, SticksHaveARadialDeadzoneAndPointUp) {
    struct Case {
        float x, y;  // device axes, y down
        float expectX, expectY;
    };
    // Each axis is about 0.106, which gives a stick length of 0.15, inside the deadzone.
    const float d = 0.15f / std::sqrt(2.0f);
    const float diagonal = std::sqrt(0.3f * 0.3f * 2.0f);  // 0.424 outside a 0.2 deadzone
    // Lengths from 0.2 to 1 are stretched to 0..1: (0.424 - 0.2) / 0.8 is about 0.280. Dividing by
    // 0.424 turns that into a factor of about 0.661, so each axis of 0.3 should read about 0.198.
    // A deadzone applied per axis would give 0.125.
    const float scale = (diagonal - 0.2f) / 0.8f / diagonal;
    // On a single axis the same rule takes 0.6 to (0.6 - 0.2) / 0.8 = 0.5. The sign of y flips,
    // because SDL counts down as positive and the engine counts up.
    const Case cases[] = {
        {0, 0, 0, 0},
        {0.15f, 0, 0, 0},
        {d, d, 0, 0},
        {1, 0, 1, 0},
        {0, 1, 0, -1},
        {0, -1, 0, 1},
        {0.6f, 0, 0.5f, 0},
        {-0.6f, 0, -0.5f, 0},
        {0.3f, 0.3f, 0.3f * scale, -0.3f * scale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        // The pad keeps its axis values between cases, so each case sends both axes.
        send(axisEvent(9, SDL_CONTROLLER_AXIS_LEFTX, c.x));
        send(axisEvent(9, SDL_CONTROLLER_AXIS_LEFTY, c.y));
        const engine::Vec2 stick = Input::gamepadStick();
        EXPECT_NEAR(stick.x, c.expectX, 1e-3f);
        EXPECT_NEAR(stick.y, c.expectY, 1e-3f);
    }
    send(axisEvent(9, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.05f));
    EXPECT_FLOAT_EQ(Input::gamepadTrigger(true), 0.0f);
    send(axisEvent(9, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f));
    EXPECT_NEAR(Input::gamepadTrigger(true), 1.0f, 1e-4f);
}

TEST_F(InputTest, LastDeviceIgnoresStickNoiseAndMouseMadeFromTouch) {
    // The steps share one input state and run in order, so each expected device also depends on
    // the steps before it.
    struct Step {
        SDL_Event event;
        InputDevice expected;
    };
    // A step that must be ignored expects the device of the step before. SDL can echo a touch as a
    // mouse event and a click as a touch; counting the echoes would make the last device flip
    // after every tap or click.
    const Step steps[] = {
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z), InputDevice::Keyboard},
        {axisEvent(2, SDL_CONTROLLER_AXIS_LEFTX, 0.05f), InputDevice::Keyboard},
        {axisEvent(2, SDL_CONTROLLER_AXIS_LEFTX, 0.9f), InputDevice::Gamepad},
        {fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f), InputDevice::Touch},
        {mouseEvent(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), InputDevice::Touch},
        {mouseEvent(SDL_MOUSEBUTTONDOWN, 5, 5), InputDevice::Mouse},
        {fingerEvent(SDL_FINGERDOWN, 2, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), InputDevice::Mouse},
        {buttonEvent(SDL_CONTROLLERBUTTONDOWN, 2, SDL_CONTROLLER_BUTTON_START), InputDevice::Gamepad},
    };
    for (const Step& s : steps) {
        send(s.event);
        EXPECT_EQ(Input::lastDevice(), s.expected) << "event type " << s.event.type;
    }
}

TEST_F(InputTest, FingersAndMouseBecomeCanvasPointers) {
    // Finger positions are scaled by the window and then mapped to the canvas: (0.5, 0.25) becomes
    // pixel (500, 200) and canvas (5, 2).
    Input::setWindowSize(1000, 800);
    Input::setCanvasMapping([](float px, float py) { return engine::Vec2{px / 100.0f, py / 100.0f}; });
    send(fingerEvent(SDL_FINGERDOWN, 11, 0.5f, 0.25f));
    send(fingerEvent(SDL_FINGERDOWN, 12, 0.1f, 0.1f));
    frames(1);
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::pointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(Input::pointerEvents()[0].id, 11);
    EXPECT_FLOAT_EQ(Input::pointerEvents()[0].pixel.x, 500.0f);
    EXPECT_FLOAT_EQ(Input::pointerEvents()[0].canvas.x, 5.0f);
    EXPECT_FLOAT_EQ(Input::pointerEvents()[0].canvas.y, 2.0f);
    EXPECT_EQ(Input::pointers().size(), 2u);

    send(fingerEvent(SDL_FINGERMOTION, 11, 0.6f, 0.25f));
    send(fingerEvent(SDL_FINGERUP, 12, 0.1f, 0.1f));
    send(fingerEvent(SDL_FINGERMOTION, 99, 0.6f, 0.25f));  // never went down
    frames(1);
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::pointerEvents()[0].phase, PointerPhase::Move);
    EXPECT_EQ(Input::pointerEvents()[1].phase, PointerPhase::Up);
    ASSERT_EQ(Input::pointers().size(), 1u);
    // Only finger 11 is still down, moved to 0.6 of 1000 pixels, which is 6 on the canvas.
    EXPECT_FLOAT_EQ(Input::pointers()[0].canvas.x, 6.0f);
    frames(1);
    EXPECT_TRUE(Input::pointerEvents().empty());

    send(mouseEvent(SDL_MOUSEMOTION, 300, 300));  // no button held: not a pointer
    send(mouseEvent(SDL_MOUSEBUTTONDOWN, 200, 100));
    send(mouseEvent(SDL_MOUSEMOTION, 250, 100));
    send(mouseEvent(SDL_MOUSEBUTTONUP, 260, 100));
    // Resizes while finger 11 is still down. Its release below must use the new width: 0.5 * 2000
    // = 1000 pixels. Mouse positions arrive in pixels already, so they need no window size.
    send(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2000, 1600));
    send(fingerEvent(SDL_FINGERUP, 11, 0.5f, 0.5f));
    frames(1);
    // Mouse down, move and up, then the finger's release; the hover motion adds nothing.
    ASSERT_EQ(Input::pointerEvents().size(), 4u);
    EXPECT_EQ(Input::pointerEvents()[0].id, engine::PointerEvent::kMouseId);
    EXPECT_FLOAT_EQ(Input::pointerEvents()[1].canvas.x, 2.5f);
    EXPECT_EQ(Input::pointerEvents()[2].phase, PointerPhase::Up);
    EXPECT_FLOAT_EQ(Input::pointerEvents()[3].pixel.x, 1000.0f);  // the new window size
    EXPECT_TRUE(Input::pointers().empty());
}
