#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"

// What a keyboard key or a gamepad button can be bound to.
enum class EnumControlAction { MoveLeft = 0, MoveRight, Jump, Fire, Grenade, Pause };
inline constexpr std::array<EnumControlAction, 6> EnumControlActionValues{
    EnumControlAction::MoveLeft, EnumControlAction::MoveRight, EnumControlAction::Jump,
    EnumControlAction::Fire,     EnumControlAction::Grenade,   EnumControlAction::Pause};
const char* ToString(EnumControlAction action);

// Which keys (by scancode) and gamepad buttons stand for each action, kept in the device
// preferences under "Controls.Key.<Action>" and "Controls.Pad.<Action>" as comma-separated
// SDL names ("A,Left", "dpleft"). A missing or unreadable entry takes the default binding.
struct DeviceBindings {
    static constexpr float DefaultStickDeadzone = 0.35f;
    static constexpr const char* StickDeadzoneKey = "Controls.StickDeadzone";

    std::array<std::vector<SDL_Scancode>, 6> keys;
    std::array<std::vector<SDL_GameControllerButton>, 6> buttons;
    float stickDeadzone = DefaultStickDeadzone;

    std::vector<SDL_Scancode>& Keys(EnumControlAction action) { return keys[static_cast<int>(action)]; }
    const std::vector<SDL_Scancode>& Keys(EnumControlAction action) const { return keys[static_cast<int>(action)]; }
    std::vector<SDL_GameControllerButton>& Buttons(EnumControlAction action) { return buttons[static_cast<int>(action)]; }
    const std::vector<SDL_GameControllerButton>& Buttons(EnumControlAction action) const {
        return buttons[static_cast<int>(action)];
    }

    // A/D and the arrows move, Space/W/Up jump, J fires, K throws, Esc pauses; the d-pad moves,
    // south jumps, west fires, east throws, Start pauses.
    static DeviceBindings Defaults();
    static DeviceBindings Load();
    void Save() const;

    static std::string KeyPrefName(EnumControlAction action);
    static std::string PadPrefName(EnumControlAction action);
    // Empty when a name is unknown (the whole entry is then rejected).
    static std::optional<std::vector<SDL_Scancode>> ParseKeys(const std::string& text);
    static std::optional<std::vector<SDL_GameControllerButton>> ParseButtons(const std::string& text);
    static std::string FormatKeys(const std::vector<SDL_Scancode>& keys);
    static std::string FormatButtons(const std::vector<SDL_GameControllerButton>& buttons);
};

// Turns held device state into command texts on the command bus: a change of a held action
// sends its Down or Up command, the grenade is sent once per press, and pause asks the pause
// handler. Holding left and right together sends both Downs; the soldier stands still.
class DeviceControls {
public:
    struct Held {
        bool moveLeft = false, moveRight = false, jump = false, fire = false, grenade = false, pause = false;
    };

    // The held state of the devices now, under these bindings.
    static Held ReadDevices(const DeviceBindings& bindings);

    // Sends the commands for the change from the last state to `now`.
    void Apply(const Held& now);
    // Lets go of everything held (Up commands), as when the controls go away.
    void ReleaseAll();
    // Forgets that the directions and fire were sent as held, so the next Apply presses them
    // again if they still are (the soldier let go of them; see HeldControlsManager).
    void PressHeldAgain();
    const Held& LastHeld() const { return _held; }

    using PauseHandler = std::function<void()>;
    // What pause does; by default it toggles the game clock between running and stopped.
    static void SetPauseHandler(PauseHandler handler);
    static void RequestPause();

private:
    Held _held;
};

// In the game scene: reads the keyboard and gamepads at the start of every frame, before the
// physics steps, and sends their commands. Does nothing while a recording is replayed.
class DeviceControlsComponent : public engine::Component, public engine::IFrameListener {
public:
    void onEnable() override;
    void onDisable() override;
    void onFrameBegin() override;

    DeviceBindings& Bindings() { return _bindings; }

private:
    DeviceBindings _bindings;
    DeviceControls _controls;
    engine::Runtime* _runtime = nullptr;
    std::uint64_t _pressAgainSeen = 0;
};
