/*
 * Checks the last used device, then looks the button up; a missing entity, a missing button or a
 * disabled one leaves the focus where it was.
 */
#include "game/menus/menu_focus.h"

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_system.h"

void FocusIfNavigating(engine::Entity& from, const std::string& path) {
    const engine::InputDevice device = engine::Input::lastDevice();
    if (device != engine::InputDevice::Keyboard && device != engine::InputDevice::Gamepad) return;
    // An empty path means `from` itself carries the button.
    engine::Entity* holder = path.empty() ? &from : from.findHereOrInScene(path);
    auto* button = holder ? holder->getComponent<engine::UIButton>() : nullptr;
    if (button && button->interactable) engine::UISystem::setFocus(button);
}
