#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace engine {

class DrawContext;

// A pointer (mouse or finger) in canvas units.
struct UIPointerEvent {
    std::int64_t pointerId = 0;
    Vec2 position;
    // For drags and releases: the pointer is over the widget and nothing covers it there.
    bool inside = false;
};

// Base of the UI widgets. The UI system walks each canvas's tree, draws the widgets in
// tree order and routes pointers to the topmost one that takes them.
class UIWidget : public Component {
public:
    // Draws into `rect` (canvas units); `alpha` is the product of the groups above.
    virtual void drawWidget(DrawContext&, const Rect& /*rect*/, float /*alpha*/) {}
    // Drawn after the whole canvas (open lists float above everything).
    virtual bool hasOverlay() const { return false; }
    virtual void drawOverlay(DrawContext&, const Rect& /*rect*/, float /*alpha*/) {}
    virtual Rect overlayArea(const Rect& rect) const { return rect; }

    // Takes pointer presses, which also keeps them from what lies below.
    virtual bool receivesPointer() const { return false; }
    // Where presses land; larger than the drawn rectangle for padded buttons.
    virtual Rect hitArea(const Rect& rect) const { return rect; }
    // The widget's own interactable flag (groups above can still switch it off).
    virtual bool interactableSelf() const { return true; }

    virtual void pointerDown(const UIPointerEvent&) {}
    virtual void pointerDrag(const UIPointerEvent&) {}
    virtual void pointerUp(const UIPointerEvent&) {}
    // The press turned into something else (a scroll drag took it over).
    virtual void pointerCancel() {}
    virtual void scrolled(float /*notches*/) {}

    Rect rect() const;
    // Interactable itself and under no group that switches interaction off.
    bool interactableInHierarchy() const;

protected:
    // Runs a handler assigned by game code; a failure is logged and ends only that handler.
    void callHandler(const std::function<void()>& handler, const char* what);
};

Color multiply(Color a, Color b);

}  // namespace engine
