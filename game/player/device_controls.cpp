/*
 * Turns keyboard and gamepad state into command texts for the player. The component loads the
 * bindings when enabled; at the start of each frame it reads the devices into a Held, reduces that
 * to pause while the autopilot drives, and passes it to Apply, which compares it with the state
 * applied last and sends only the changes. Bindings go to and from the preferences as lists of
 * names. The pause handler is shared by the whole process, while the held state belongs to each
 * DeviceControls.
 */
#include "game/player/device_controls.h"

#include <sstream>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/persistence/prefs_manager.h"
#include "game/player/autopilot_manager.h"
#include "game/player/held_controls_manager.h"
#include "game/player/input_recording.h"
#include "game/player/player_input_component.h"

namespace {
// Created on first use, so it can be set at any point of start-up. It begins empty, which
// RequestPause takes as a call for the default toggle.
DeviceControls::PauseHandler& pauseHandler() {
    static DeviceControls::PauseHandler handler;
    return handler;
}

// Trims spaces around each name and keeps a blank piece as an empty string, which the parsers
// reject: "A, Left" gives two names, "A,,D" three with an empty middle. Nothing is added for a
// comma at the very end.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    std::istringstream in(text);
    while (std::getline(in, name, ',')) {
        const auto first = name.find_first_not_of(' ');
        const auto last = name.find_last_not_of(' ');
        names.push_back(first == std::string::npos ? "" : name.substr(first, last - first + 1));
    }
    return names;
}

// An unchanged state sends nothing, so a key held for many frames yields one Down and, later, one
// Up.
void SendEdge(bool before, bool now, const char* down, const char* up) {
    if (before == now) return;
    PlayerInputComponent::Send(now ? down : up);
}
}  // namespace

// These texts form part of the preference names, so renaming one would cut players off from the
// bindings they saved for that action.
const char* ToString(EnumControlAction action) {
    switch (action) {
        case EnumControlAction::MoveLeft: return "MoveLeft";
        case EnumControlAction::MoveRight: return "MoveRight";
        case EnumControlAction::Jump: return "Jump";
        case EnumControlAction::Fire: return "Fire";
        case EnumControlAction::Grenade: return "Grenade";
        case EnumControlAction::Pause: return "Pause";
    }
    return "";
}

// ---------------------------------------------------------------- bindings

DeviceBindings DeviceBindings::Defaults() {
    DeviceBindings b;
    b.Keys(EnumControlAction::MoveLeft) = {SDL_SCANCODE_A, SDL_SCANCODE_LEFT};
    b.Keys(EnumControlAction::MoveRight) = {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT};
    b.Keys(EnumControlAction::Jump) = {SDL_SCANCODE_SPACE, SDL_SCANCODE_W, SDL_SCANCODE_UP};
    b.Keys(EnumControlAction::Fire) = {SDL_SCANCODE_J};
    b.Keys(EnumControlAction::Grenade) = {SDL_SCANCODE_K};
    b.Keys(EnumControlAction::Pause) = {SDL_SCANCODE_ESCAPE};
    b.Buttons(EnumControlAction::MoveLeft) = {SDL_CONTROLLER_BUTTON_DPAD_LEFT};
    b.Buttons(EnumControlAction::MoveRight) = {SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    b.Buttons(EnumControlAction::Jump) = {SDL_CONTROLLER_BUTTON_A};
    b.Buttons(EnumControlAction::Fire) = {SDL_CONTROLLER_BUTTON_X};
    b.Buttons(EnumControlAction::Grenade) = {SDL_CONTROLLER_BUTTON_B};
    b.Buttons(EnumControlAction::Pause) = {SDL_CONTROLLER_BUTTON_START};
    return b;
}

std::string DeviceBindings::KeyPrefName(EnumControlAction action) { return std::string("Controls.Key.") + ToString(action); }
std::string DeviceBindings::PadPrefName(EnumControlAction action) { return std::string("Controls.Pad.") + ToString(action); }

std::optional<std::vector<SDL_Scancode>> DeviceBindings::ParseKeys(const std::string& text) {
    std::vector<SDL_Scancode> keys;
    if (text.empty()) return keys;  // an action left unbound
    for (const std::string& name : SplitNames(text)) {
        const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
        if (name.empty() || code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
        keys.push_back(code);
    }
    return keys;
}

std::optional<std::vector<SDL_GameControllerButton>> DeviceBindings::ParseButtons(const std::string& text) {
    std::vector<SDL_GameControllerButton> buttons;
    // An empty list is a valid result and differs from nullopt: Load takes it as no button at all,
    // whereas nullopt keeps the defaults.
    if (text.empty()) return buttons;
    for (const std::string& name : SplitNames(text)) {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (name.empty() || button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
        buttons.push_back(button);
    }
    return buttons;
}

std::string DeviceBindings::FormatKeys(const std::vector<SDL_Scancode>& keys) {
    std::string text;
    for (SDL_Scancode code : keys) text += (text.empty() ? "" : ",") + std::string(SDL_GetScancodeName(code));
    return text;
}

std::string DeviceBindings::FormatButtons(const std::vector<SDL_GameControllerButton>& buttons) {
    std::string text;
    for (SDL_GameControllerButton button : buttons) {
        const char* name = SDL_GameControllerGetStringForButton(button);
        // SDL gives null for a button it has no name for, and a std::string must not be built from
        // null.
        text += (text.empty() ? "" : ",") + std::string(name ? name : "");
    }
    return text;
}

DeviceBindings DeviceBindings::Load() {
    // Starting from the defaults means each stored entry replaces only its own list; a bad key
    // entry leaves the same action's buttons alone.
    DeviceBindings b = Defaults();
    // A marker that differs from an empty text, so that a missing entry (defaults stay) can be
    // told from one saved empty (action unbound).
    const std::string absent = "\x01";
    for (EnumControlAction action : EnumControlActionValues) {
        const std::string keyText = PrefsManager::LoadString(KeyPrefName(action), absent);
        if (keyText != absent) {
            if (auto keys = ParseKeys(keyText)) {
                b.Keys(action) = *keys;
            } else {
                engine::Log::warning("Unknown key in the binding " + KeyPrefName(action) + " \"" + keyText +
                                     "\"; the default keys stay");
            }
        }
        const std::string padText = PrefsManager::LoadString(PadPrefName(action), absent);
        if (padText != absent) {
            if (auto buttons = ParseButtons(padText)) {
                b.Buttons(action) = *buttons;
            } else {
                engine::Log::warning("Unknown button in the binding " + PadPrefName(action) + " \"" + padText +
                                     "\"; the default buttons stay");
            }
        }
    }
    const float deadzone = PrefsManager::LoadFloat(StickDeadzoneKey, DefaultStickDeadzone);
    // Zero is accepted. A negative value, 1 or more, and NaN, which fails both comparisons, give
    // the default.
    b.stickDeadzone = deadzone >= 0.0f && deadzone < 1.0f ? deadzone : DefaultStickDeadzone;
    return b;
}

// Writes every action, changed or not. From then on the stored lists win in Load, so a later
// change to Defaults does not reach a device that has saved. An unbound action is saved as empty
// text and loads as unbound again.
void DeviceBindings::Save() const {
    for (EnumControlAction action : EnumControlActionValues) {
        PrefsManager::SaveString(KeyPrefName(action), FormatKeys(Keys(action)));
        PrefsManager::SaveString(PadPrefName(action), FormatButtons(Buttons(action)));
    }
    PrefsManager::SaveFloat(StickDeadzoneKey, stickDeadzone);
}

// ---------------------------------------------------------------- commands

DeviceControls::Held DeviceControls::ReadDevices(const DeviceBindings& bindings) {
    // A press that began this frame counts as held even when it was let go within the same
    // frame, so a quick tap still jumps, fires or pauses (it is released on the next frame).
    auto held = [&](EnumControlAction action) {
        for (SDL_Scancode code : bindings.Keys(action)) {
            if (engine::Input::key(code) || engine::Input::keyDown(code)) return true;
        }
        for (SDL_GameControllerButton button : bindings.Buttons(action)) {
            if (engine::Input::gamepadButton(button) || engine::Input::gamepadButtonDown(button)) return true;
        }
        return false;
    };
    Held now;
    now.moveLeft = held(EnumControlAction::MoveLeft);
    now.moveRight = held(EnumControlAction::MoveRight);
    now.jump = held(EnumControlAction::Jump);
    now.fire = held(EnumControlAction::Fire);
    now.grenade = held(EnumControlAction::Grenade);
    now.pause = held(EnumControlAction::Pause);
    if (engine::Input::gamepadCount() > 0) {
        // Set before the stick is read, so that this frame's reading already goes by it. The stick
        // is then compared with plain zero, and whatever deflection remains counts as a full
        // press.
        engine::Input::setStickDeadzone(bindings.stickDeadzone);
        const float x = engine::Input::gamepadStick().x;
        // The stick adds to keys and buttons and never cancels them: a held left key with the
        // stick pushed right sets both directions.
        now.moveLeft = now.moveLeft || x < 0.0f;
        now.moveRight = now.moveRight || x > 0.0f;
    }
    return now;
}

void DeviceControls::Apply(const Held& now) {
    const Held before = _held;
    // Stored before anything is sent, so that code reached through a command sees the new state,
    // and a nested Apply compares against it.
    _held = now;
    SendEdge(before.moveLeft, now.moveLeft, ConstantsManager::MoveLeftDown, ConstantsManager::MoveLeftUp);
    SendEdge(before.moveRight, now.moveRight, ConstantsManager::MoveRightDown, ConstantsManager::MoveRightUp);
    SendEdge(before.jump, now.jump, ConstantsManager::JumpDown, ConstantsManager::JumpUp);
    SendEdge(before.fire, now.fire, ConstantsManager::FireDown, ConstantsManager::FireUp);
    // Grenade and pause have no Up command; only the change from released to held acts. Held for
    // ten frames, the button throws once.
    if (now.grenade && !before.grenade) PlayerInputComponent::Send(ConstantsManager::Grenade);
    if (now.pause && !before.pause) RequestPause();
}

// Comparing with an all-false state sends an Up for each direction, jump or fire still held, and
// nothing when none is, so calling it twice is harmless.
void DeviceControls::ReleaseAll() { Apply(Held{}); }

// Sends nothing itself. A direction still held at the next Apply goes from false to true and sends
// its Down again; one released meanwhile stays false and sends no Up. Jump, grenade and pause keep
// their state, so holding them does not trigger them a second time.
void DeviceControls::PressHeldAgain() {
    _held.moveLeft = false;
    _held.moveRight = false;
    _held.fire = false;
}

// Passing an empty function brings the default toggle back.
void DeviceControls::SetPauseHandler(PauseHandler handler) { pauseHandler() = std::move(handler); }

void DeviceControls::RequestPause() {
    if (pauseHandler()) {
        // A handler replaces the default entirely; the game clock is then left to it.
        pauseHandler()();
        return;
    }
    // Any scale above zero counts as running. Resuming sets 1, not the earlier scale: paused at
    // 0.5, the game continues at 1.
    const bool pause = engine::Time::timeScale() > 0.0f;
    engine::Time::setTimeScale(pause ? 0.0f : 1.0f);
    engine::Log::info(pause ? "Paused" : "Resumed");
}

// ---------------------------------------------------------------- component

void DeviceControlsComponent::onEnable() {
    _bindings = DeviceBindings::Load();
    // Taking the present count as the starting point keeps requests made before this moment from
    // causing a second press.
    _pressAgainSeen = HeldControlsManager::PressAgainCount();
    // Remembered so that onDisable leaves the same runtime it joined.
    _runtime = &engine::Runtime::current();
    _runtime->addFrameListener(this);
}

void DeviceControlsComponent::onDisable() {
    if (_runtime) _runtime->removeFrameListener(this);
    _runtime = nullptr;
    // Ups go out only when the devices are steering; during a replay or an autopilot run they
    // would mix with commands from those sources.
    if (!InputRecording::IsReplaying() && !AutopilotManager::IsDriving()) _controls.ReleaseAll();
}

void DeviceControlsComponent::onFrameBegin() {
    // The last applied state stays as it is during a replay, so the first frame afterwards sends
    // the difference from it.
    if (InputRecording::IsReplaying()) return;
    DeviceControls::Held now = DeviceControls::ReadDevices(_bindings);
    // While the autopilot plays, the devices only pause.
    if (AutopilotManager::IsDriving()) now = DeviceControls::Held{.pause = now.pause};
    // Has to come before Apply, which does the pressing. A count is compared instead of a flag, so
    // several requests between two frames lead to one new press.
    if (HeldControlsManager::PressAgainCount() != _pressAgainSeen) {
        _pressAgainSeen = HeldControlsManager::PressAgainCount();
        _controls.PressHeldAgain();
    }
    // When the autopilot has just taken over, the reduced state makes this send the Ups for keys
    // the player still holds.
    _controls.Apply(now);
}
