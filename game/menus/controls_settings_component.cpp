/*
 * Runs the window around one optional wait: a click opens it, onUpdate polls the devices until a
 * press ends it, and a matching press is assigned, saved and shown. Opening a wait switches UI
 * navigation off and remembers the earlier setting, so a wait has to end through StopWaiting,
 * which puts that setting back. Labels and prompt are drawn from _bindings and _waiting, and need
 * redrawing after either changes.
 */
#include "game/menus/controls_settings_component.h"

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_system.h"
#include "game/app/button_binding.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/menus/binding_editor.h"
#include "game/menus/menu_focus.h"

namespace {

// Null when the scene lists fewer paths than there are actions; callers then leave out that
// action's button.
const std::string* PathOf(const std::vector<std::string>& paths, EnumControlAction action) {
    const auto index = static_cast<std::size_t>(action);
    return index < paths.size() ? &paths[index] : nullptr;
}

std::optional<SDL_Scancode> KeyPressedThisFrame() {
    // Starts just past the unknown code. If several keys go down in one frame, the lowest code
    // wins.
    for (int code = SDL_SCANCODE_UNKNOWN + 1; code < SDL_NUM_SCANCODES; ++code) {
        if (engine::Input::keyDown(static_cast<SDL_Scancode>(code))) return static_cast<SDL_Scancode>(code);
    }
    return std::nullopt;
}

std::optional<SDL_GameControllerButton> ButtonPressedThisFrame() {
    for (int button = SDL_CONTROLLER_BUTTON_A; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        const auto pad = static_cast<SDL_GameControllerButton>(button);
        if (engine::Input::gamepadButtonDown(pad)) return pad;
    }
    return std::nullopt;
}

}  // namespace

void ControlsSettingsComponent::read(engine::FieldReader& reader) {
    reader.field("keyButtons", keyButtons);
    reader.field("padButtons", padButtons);
    reader.field("resetButton", resetButton);
    reader.field("closeButton", closeButton);
    reader.field("promptText", promptText);
}

void ControlsSettingsComponent::onCreate() {
    // The handlers hold a Ref and resolve it on each click, so a click that comes after the
    // component is gone does nothing.
    engine::Ref<ControlsSettingsComponent> self(this);
    for (EnumControlAction action : EnumControlActionValues) {
        if (const std::string* path = PathOf(keyButtons, action)) {
            BindButtonClick(entity(), *path, [self, action] {
                if (ControlsSettingsComponent* window = self.get()) window->OnClickKeyButton(action);
            });
        }
        if (const std::string* path = PathOf(padButtons, action)) {
            BindButtonClick(entity(), *path, [self, action] {
                if (ControlsSettingsComponent* window = self.get()) window->OnClickPadButton(action);
            });
        }
    }
    BindButtonClick(entity(), resetButton, [self] {
        if (ControlsSettingsComponent* window = self.get()) window->OnClickResetButton();
    });
    BindButtonClick(entity(), closeButton, [self] {
        if (ControlsSettingsComponent* window = self.get()) window->OnClickCloseButton();
    });
}

void ControlsSettingsComponent::onEnable() {
    // Loaded again at each enabling, so the window starts from the stored preferences and not from
    // an old copy.
    _bindings = DeviceBindings::Load();
    ShowBindings();
    ShowPrompt();
    if (const std::string* first = PathOf(keyButtons, EnumControlAction::MoveLeft)) FocusIfNavigating(entity(), *first);
}

// Hiding the window during a wait must also end it, or navigation would stay off for the rest of
// the UI.
void ControlsSettingsComponent::onDisable() { StopWaiting(); }

void ControlsSettingsComponent::onUpdate() {
    if (!_waiting) return;
    // The first update only arms the wait. Without this, the key or button that activated the
    // widget could still count as pressed in this frame and be bound at once.
    if (!_waiting->armed) {
        _waiting->armed = true;
        return;
    }
    const auto key = KeyPressedThisFrame();
    const auto button = ButtonPressedThisFrame();
    if (!key && !button) return;
    // Copied because StopWaiting clears _waiting, while the action and device are still needed to
    // put the focus back.
    const Waiting waiting = *_waiting;
    // The awaited device wins if both were pressed in this frame. A press on the other one alone
    // matches neither branch, so the wait ends with the bindings unchanged.
    if (waiting.gamepad && button) {
        AssignButton(_bindings, waiting.action, *button);
        Store();
    } else if (!waiting.gamepad && key) {
        AssignKey(_bindings, waiting.action, *key);
        Store();
    }
    // Comes after the assignment: Store has drawn the awaited button as "..." since the wait was
    // still open, and this redraw shows its new binding.
    StopWaiting();
    const std::string* path = PathOf(waiting.gamepad ? padButtons : keyButtons, waiting.action);
    if (path) FocusIfNavigating(entity(), *path);
}

void ControlsSettingsComponent::OnClickKeyButton(EnumControlAction action) {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    Wait(action, false);
}

void ControlsSettingsComponent::OnClickPadButton(EnumControlAction action) {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    Wait(action, true);
}

void ControlsSettingsComponent::Wait(EnumControlAction action, bool gamepad) {
    // Compared before StopWaiting clears the old wait. The same button again just cancels; a
    // different one moves the wait there.
    const bool same = _waiting && _waiting->action == action && _waiting->gamepad == gamepad;
    StopWaiting();
    if (same) return;
    // The old wait is closed by now, so navigationEnabled() gives the setting from before any
    // wait. Read earlier, it would record the false set by the previous wait, and navigation would
    // never come back.
    _waiting = Waiting{action, gamepad, false, engine::UISystem::navigationEnabled()};
    engine::UISystem::setNavigationEnabled(false);
    ShowBindings();
    ShowPrompt();
}

void ControlsSettingsComponent::StopWaiting() {
    if (!_waiting) return;
    const bool navigation = _waiting->navigationWasEnabled;
    _waiting.reset();
    engine::UISystem::setNavigationEnabled(navigation);
    ShowBindings();
    ShowPrompt();
}

void ControlsSettingsComponent::OnClickResetButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    StopWaiting();
    // The defaults replace the whole object, so the player's stick dead zone is carried across the
    // reset.
    const float deadzone = _bindings.stickDeadzone;
    _bindings = DeviceBindings::Defaults();
    _bindings.stickDeadzone = deadzone;
    Store();
}

void ControlsSettingsComponent::OnClickCloseButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    entity().setActive(false);
}

void ControlsSettingsComponent::Store() {
    _bindings.Save();
    ShowBindings();
}

void ControlsSettingsComponent::ShowBindings() {
    auto label = [&](const std::string* path, const std::string& text) {
        if (!path) return;
        engine::Entity* button = FindWidgetEntity(entity(), *path);
        if (auto* shown = button ? button->getComponentInChildren<engine::UIText>(true) : nullptr) shown->setText(text);
    };
    auto awaited = [&](EnumControlAction action, bool gamepad) {
        return _waiting && _waiting->action == action && _waiting->gamepad == gamepad;
    };
    for (EnumControlAction action : EnumControlActionValues) {
        label(PathOf(keyButtons, action), awaited(action, false) ? "..." : KeyNames(_bindings.Keys(action)));
        label(PathOf(padButtons, action), awaited(action, true) ? "..." : ButtonNames(_bindings.Buttons(action)));
    }
}

void ControlsSettingsComponent::ShowPrompt() {
    std::string prompt = "Choose a binding to change it";
    if (_waiting) {
        prompt = (_waiting->gamepad ? "Press a gamepad button for " : "Press a key for ") + ActionName(_waiting->action);
    }
    SetWidgetText(entity(), promptText, prompt);
}
