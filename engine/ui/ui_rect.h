#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace engine {

class Entity;

// Placement of a UI element inside its parent's rectangle, in canvas units (1280 x 720,
// origin bottom-left, y up). The anchors are fractions of the parent's rectangle; the
// entity's local position offsets the pivot from the anchor point, and its local scale
// scales the rectangle about the pivot. With anchorMin != anchorMax the element stretches
// with its parent and `size` is added to the stretched size.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};

    void read(FieldReader& reader) override;

    Rect compute(const Rect& parent, Vec2 position, Vec2 scale = {1.0f, 1.0f}) const;
    // Anchors at all four corners of the parent with no margins.
    void stretchToParent();
};

// Where a UI element lies. `layout` is its rectangle placed by anchors, pivot, position and
// size in its parent's layout, before any scale; `origin` and `scale` map layout points to the
// canvas (origin + scale * point). An element's scale applies about its pivot to it and to
// everything below it, so a panel scaled to 0 hides its contents with it.
struct UILayout {
    Rect layout;
    Vec2 origin{0.0f, 0.0f};
    Vec2 scale{1.0f, 1.0f};

    // The layout rectangle on the canvas.
    Rect placed() const;
    // Scaled to nothing on some axis: nothing of it is drawn or touched.
    bool collapsed() const { return scale.x == 0.0f || scale.y == 0.0f; }
};

// The canvas rectangle (0, 0, 1280, 720).
Rect canvasRect();
UILayout canvasLayout();
// The layout of an entity one level below `parent`: its UIRect placed in the parent's layout,
// with its own scale added; an entity without a UIRect covers its parent and scales nothing.
UILayout childLayout(const Entity& entity, const UILayout& parent);
// The layout of a UI entity, up to its canvas (the canvas root covers the whole canvas).
UILayout uiLayoutOf(const Entity& entity);
// The rectangle of a UI entity on the canvas.
Rect uiRectOf(const Entity& entity);

}  // namespace engine
