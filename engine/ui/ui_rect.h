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

// The canvas rectangle (0, 0, 1280, 720).
Rect canvasRect();
// The rectangle of a UI entity: its UIRect placed in its parent's rectangle, up to the
// canvas. An entity without a UIRect covers its parent's rectangle.
Rect uiRectOf(const Entity& entity);

}  // namespace engine
