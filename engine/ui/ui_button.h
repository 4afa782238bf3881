#pragma once
#include <functional>

#include "engine/ui/ui_widget.h"

namespace engine {

// A pressable element. A press on it sends onPress; letting go sends onRelease and then,
// when the pointer is still over the button and it is interactable, onClick. The hit area
// can be larger than the drawn rectangle (`hitPadding` canvas units on each side). The
// image on the same entity is tinted by state. Keyboard and gamepad focus can move to it
// and press it.
class UIButton : public UIWidget {
public:
    bool interactable = true;
    bool navigable = true;
    Vec2 hitPadding;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.9f, 0.95f, 1.0f, 1.0f};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

    std::function<void()> onClick;
    std::function<void()> onPress;
    std::function<void()> onRelease;

    void read(FieldReader& reader) override;
    void onDisable() override;

    bool receivesPointer() const override { return true; }
    Rect hitArea(const Rect& rect) const override { return rect.inflated(hitPadding); }
    bool interactableSelf() const override { return interactable; }
    void pointerDown(const UIPointerEvent& event) override;
    void pointerDrag(const UIPointerEvent& event) override;
    void pointerUp(const UIPointerEvent& event) override;
    void pointerCancel() override;

    // Press, release and click at once (keyboard and gamepad submit, tests).
    void submit();
    bool isPressed() const { return pressed_; }
    Color currentTint() const;

private:
    bool pressed_ = false;
    bool over_ = false;
};

}  // namespace engine
