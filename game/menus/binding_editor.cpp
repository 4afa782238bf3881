/*
 * Changes the per-action binding lists in place and turns bindings into text for display. Keys and
 * gamepad buttons share the same two templates, so both follow one rule for replacing and one for
 * joining. The front of a list is the action's main binding. Nothing is saved here; that is left
 * to the caller.
 */
#include "game/menus/binding_editor.h"

#include <algorithm>

namespace {

template <class T>
void Assign(std::array<std::vector<T>, 6>& lists, EnumControlAction action, T value) {
    // The action's value is used as the index unchecked, so it must lie in 0 to 5.
    std::vector<T>& own = lists[static_cast<int>(action)];
    if (auto at = std::find(own.begin(), own.end(), value); at != own.end()) {
        // Already bound to this action: it moves to the front and the rest keep their order, so
        // choosing Up in "Space, W, Up" gives "Up, Space, W".
        std::rotate(own.begin(), at, at + 1);
        return;
    }
    // This action does not hold the value here, so the erase takes it from other actions and may
    // leave one of them unbound. Giving W to an action with "J, K" turns "Space, W, Up" elsewhere
    // into "Space, Up" and this list into "W, K".
    for (std::vector<T>& list : lists) std::erase(list, value);
    if (own.empty()) {
        own.push_back(value);
    } else {
        own.front() = value;
    }
}

template <class T, class Name>
std::string Join(const std::vector<T>& values, Name name) {
    if (values.empty()) return "None";
    std::string text;
    for (const T& value : values) text += (text.empty() ? "" : ", ") + name(value);
    return text;
}

}  // namespace

void AssignKey(DeviceBindings& bindings, EnumControlAction action, SDL_Scancode key) {
    Assign(bindings.keys, action, key);
}

void AssignButton(DeviceBindings& bindings, EnumControlAction action, SDL_GameControllerButton button) {
    Assign(bindings.buttons, action, button);
}

std::string KeyNames(const std::vector<SDL_Scancode>& keys) {
    return Join(keys, [](SDL_Scancode key) {
        const std::string name = SDL_GetScancodeName(key);
        // SDL gives an empty name for a scancode it cannot name; the number then keeps the binding
        // visible.
        return name.empty() ? "Key " + std::to_string(static_cast<int>(key)) : name;
    });
}

std::string ButtonName(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "South";
        case SDL_CONTROLLER_BUTTON_B: return "East";
        case SDL_CONTROLLER_BUTTON_X: return "West";
        case SDL_CONTROLLER_BUTTON_Y: return "North";
        case SDL_CONTROLLER_BUTTON_BACK: return "Back";
        case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
        case SDL_CONTROLLER_BUTTON_START: return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "Left stick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "Right stick";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Left shoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Right shoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "D-pad up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "D-pad down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "D-pad left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "D-pad right";
        default: {
            // SDL returns null for a button it does not know, and a std::string must not be built
            // from null.
            const char* name = SDL_GameControllerGetStringForButton(button);
            return name ? std::string(name) : "Button " + std::to_string(static_cast<int>(button));
        }
    }
}

std::string ButtonNames(const std::vector<SDL_GameControllerButton>& buttons) { return Join(buttons, ButtonName); }

std::string ActionName(EnumControlAction action) {
    switch (action) {
        case EnumControlAction::MoveLeft: return "Move left";
        case EnumControlAction::MoveRight: return "Move right";
        case EnumControlAction::Jump: return "Jump";
        case EnumControlAction::Fire: return "Fire";
        case EnumControlAction::Grenade: return "Grenade";
        case EnumControlAction::Pause: return "Pause";
    }
    return "";
}
