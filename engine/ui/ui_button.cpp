/*
 * Turns pointer events and submits into press, release and click callbacks, and picks the tint for
 * the current state. pressed_ lasts from pointerDown until pointerUp or pointerCancel, whichever
 * comes first, so a press is released once.
 */
#include "engine/ui/ui_button.h"

#include "engine/scene/field_reader.h"
#include "engine/ui/ui_system.h"

namespace engine {

void UIButton::read(FieldReader& reader) {
    reader.field("interactable", interactable);
    reader.field("navigable", navigable);
    reader.field("hitPadding", hitPadding);
    reader.field("normalColor", normalColor);
    reader.field("highlightedColor", highlightedColor);
    reader.field("pressedColor", pressedColor);
    reader.field("disabledColor", disabledColor);
}

void UIButton::onDisable() {
    // A held control that disappears lets go, so nothing stays held.
    pointerCancel();
    if (UISystem::focused() == this) UISystem::setFocus(nullptr);
}

void UIButton::pointerDown(const UIPointerEvent&) {
    pressed_ = true;
    over_ = true;
    callHandler(onPress, "Button press");
}

void UIButton::pointerDrag(const UIPointerEvent& event) { over_ = event.inside; }

void UIButton::pointerUp(const UIPointerEvent& event) {
    const bool wasPressed = pressed_;
    // Cleared before the handlers run, so one that disables the button does not cause a second
    // onRelease through onDisable.
    pressed_ = over_ = false;
    if (!wasPressed) return;
    callHandler(onRelease, "Button release");
    // Checked after onRelease, so a release handler that turns the button off also stops the
    // click.
    if (event.inside && interactableInHierarchy()) callHandler(onClick, "Button click");
}

void UIButton::pointerCancel() {
    if (!pressed_) return;
    pressed_ = over_ = false;
    callHandler(onRelease, "Button release");
}

void UIButton::submit() {
    if (!interactableInHierarchy()) return;
    callHandler(onPress, "Button press");
    callHandler(onRelease, "Button release");
    callHandler(onClick, "Button click");
}

// The order sets the priority: disabled beats pressed, and pressed beats focus. A press dragged
// off the button loses the pressed color until the pointer returns.
Color UIButton::currentTint() const {
    if (!interactableInHierarchy()) return disabledColor;
    if (pressed_ && over_) return pressedColor;
    if (UISystem::focused() == this) return highlightedColor;
    return normalColor;
}

}  // namespace engine
