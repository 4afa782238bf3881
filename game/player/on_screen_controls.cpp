/*
 * Turns touches on on-screen buttons into calls on the PlayerInputComponent above them, and shows
 * or hides the button group by the input device used last. Operation names from scene data are
 * checked against one table when read and looked up in the same table at each call. A control also
 * polls the press-again count, so a button held through a respawn acts again without a new touch.
 */
#include "game/player/on_screen_controls.h"

#include <array>
#include <utility>

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "game/player/held_controls_manager.h"
#include "game/player/input_recording.h"
#include "game/player/player_input_component.h"

namespace {
using Operation = void (PlayerInputComponent::*)();

// The single list of names that scene data may use, shared by the check in read and the dispatch
// in Call so the two cannot disagree.
const std::array<std::pair<const char*, Operation>, 9>& Operations() {
    static const std::array<std::pair<const char*, Operation>, 9> operations{{
        {"MoveLeftDown", &PlayerInputComponent::MoveLeftDown},
        {"MoveLeftUp", &PlayerInputComponent::MoveLeftUp},
        {"MoveRightDown", &PlayerInputComponent::MoveRightDown},
        {"MoveRightUp", &PlayerInputComponent::MoveRightUp},
        {"JumpDown", &PlayerInputComponent::JumpDown},
        {"JumpUp", &PlayerInputComponent::JumpUp},
        {"FireDown", &PlayerInputComponent::FireDown},
        {"FireUp", &PlayerInputComponent::FireUp},
        {"Grenade", &PlayerInputComponent::Grenade},
    }};
    return operations;
}

bool KnownOperation(const std::string& name) {
    for (const auto& [text, op] : Operations()) {
        if (name == text) return true;
    }
    return false;
}
}  // namespace

void ControlButtonComponent::read(engine::FieldReader& reader) {
    // An empty name is accepted and means that this side of the touch does nothing; Call returns
    // at once for it.
    if (reader.field("press", press) && !press.empty() && !KnownOperation(press)) {
        reader.fail("press", "no control operation \"" + press + "\"");
    }
    if (reader.field("release", release) && !release.empty() && !KnownOperation(release)) {
        reader.fail("release", "no control operation \"" + release + "\"");
    }
}

void ControlButtonComponent::onCreate() {
    // Starts from the current count so that older requests are not answered: created at 3, the
    // control first reacts at 4.
    _pressAgainSeen = HeldControlsManager::PressAgainCount();
    engine::UIButton* button = entity().getComponent<engine::UIButton>();
    if (!button) {
        engine::Log::error("Control '" + entity().path() + "' has no UIButton");
        return;
    }
    _button = button;
    // The callbacks hold a checked handle instead of this, because the button may still fire them
    // after this component is destroyed.
    engine::Ref<ControlButtonComponent> self(this);
    button->onPress = [self] {
        if (ControlButtonComponent* c = self.get()) c->Press();
    };
    button->onRelease = [self] {
        if (ControlButtonComponent* c = self.get()) c->Release();
    };
}

void ControlButtonComponent::onUpdate() {
    if (HeldControlsManager::PressAgainCount() == _pressAgainSeen) return;
    // Noted before the button is looked at, so a request that finds the button up is used up too.
    // Otherwise the next ordinary touch would press twice.
    _pressAgainSeen = HeldControlsManager::PressAgainCount();
    engine::UIButton* button = _button.get();
    if (button && button->isPressed() && HeldControlsManager::PressesAgain(press)) Press();
}

void ControlButtonComponent::Press() { Call(press); }
void ControlButtonComponent::Release() { Call(release); }

void ControlButtonComponent::Call(const std::string& operation) {
    // During a replay the recorded commands go straight to the bus; a touch let through here would
    // mix with them and change the run.
    if (operation.empty() || InputRecording::IsReplaying()) return;
    // Looked up at each call, so the control follows whichever PlayerInputComponent is above it at
    // that moment.
    PlayerInputComponent* input = entity().getComponentInParent<PlayerInputComponent>();
    if (!input) {
        engine::Log::error("Control '" + entity().path() + "' is under no PlayerInputComponent");
        return;
    }
    for (const auto& [text, op] : Operations()) {
        if (operation == text) {
            (input->*op)();
            return;
        }
    }
}

void OnScreenControlsComponent::read(engine::FieldReader& reader) { reader.field("buttons", buttons); }

void OnScreenControlsComponent::onStart() { Refresh(); }
void OnScreenControlsComponent::onUpdate() { Refresh(); }

void OnScreenControlsComponent::Refresh() {
    engine::Entity* group = entity().find(buttons);
    if (!group) return;
    const engine::InputDevice device = engine::Input::lastDevice();
    // Tests for the two devices that hide the group, so any other value shows it, including the
    // one reported before a device is used.
    const bool show = device != engine::InputDevice::Keyboard && device != engine::InputDevice::Gamepad;
    // Switches only on a change, as Refresh runs every update.
    if (group->activeSelf() != show) group->setActive(show);
}
