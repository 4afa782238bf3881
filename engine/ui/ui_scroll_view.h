#pragma once
#include "engine/core/object.h"
#include "engine/ui/ui_widget.h"

namespace engine {

class Entity;

// A vertical scroll view: its rectangle is the viewport, its child named "Content" (or
// its first child) is the scrolled content, pinned to the viewport's top and
// `contentHeight` tall (when zero, the content's own height). Dragging (also when the
// drag starts on a button inside), the mouse wheel and setScrollOffset move it;
// children are clipped to the viewport.
class UIScrollView : public UIWidget {
public:
    float contentHeight = 0.0f;
    float wheelStep = 60.0f;  // canvas units per wheel notch
    bool interactable = true;

    void read(FieldReader& reader) override;
    bool receivesPointer() const override { return true; }
    bool interactableSelf() const override { return interactable; }
    void drawWidget(DrawContext& context, const Rect& rect, float alpha) override;
    void scrolled(float notches) override;

    // 0 shows the top of the content; grows as the content moves up.
    float scrollOffset() const { return offset_; }
    void setScrollOffset(float offset);
    float maxScrollOffset() const;
    // 1 at the top, 0 at the bottom.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float position);

    Entity* content() const;
    void beginDrag(Vec2 at);
    void dragTo(Vec2 at);
    // Places the content for the current offset (the UI system does this before it walks).
    void syncContent();

private:
    float effectiveContentHeight() const;
    float offset_ = 0.0f;
    float dragStartOffset_ = 0.0f;
    Vec2 dragStart_;
};

}  // namespace engine
