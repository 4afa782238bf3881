/*
 * Turns anchors, pivots, positions and scales into canvas rectangles. Layouts are worked out from
 * the canvas downwards: each level places its rectangle unscaled in its parent's layout, while
 * scale travels separately as a mapping to the canvas. placed() applies that mapping at the end.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/entity.h"
#include "engine/render/letterbox.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_canvas.h"

namespace engine {

void UIRect::read(FieldReader& reader) {
    reader.field("anchorMin", anchorMin);
    reader.field("anchorMax", anchorMax);
    reader.field("pivot", pivot);
    reader.field("size", size);
}

Rect UIRect::compute(const Rect& parent, Vec2 position, Vec2 scale) const {
    const Vec2 a0{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vec2 a1{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    // With anchors 0 and 1 in a parent 1280 wide, a size of -40 gives a width of 1240; pivot 0.5
    // then puts the left edge at 20.
    const Vec2 sized{(a1.x - a0.x + size.x) * scale.x, (a1.y - a0.y + size.y) * scale.y};
    const Vec2 pivotPoint{a0.x + (a1.x - a0.x) * pivot.x + position.x, a0.y + (a1.y - a0.y) * pivot.y + position.y};
    Rect r{pivotPoint.x - sized.x * pivot.x, pivotPoint.y - sized.y * pivot.y, sized.x, sized.y};
    // A negative scale mirrors the box; keep it a proper rectangle.
    if (r.width < 0) r.x += r.width, r.width = -r.width;
    if (r.height < 0) r.y += r.height, r.height = -r.height;
    return r;
}

void UIRect::stretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    size = {0.0f, 0.0f};
}

Rect canvasRect() { return {0.0f, 0.0f, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)}; }

Rect UILayout::placed() const {
    Rect r{origin.x + scale.x * layout.x, origin.y + scale.y * layout.y, scale.x * layout.width, scale.y * layout.height};
    if (r.width < 0) r.x += r.width, r.width = -r.width;
    if (r.height < 0) r.y += r.height, r.height = -r.height;
    return r;
}

UILayout canvasLayout() { return UILayout{canvasRect()}; }

UILayout childLayout(const Entity& entity, const UILayout& parent) {
    const UIRect* r = entity.getComponent<UIRect>();
    if (!r) return parent;
    UILayout out;
    // Scale is left out here, because children must be placed in the unscaled rectangle and
    // receive the scale through the mapping.
    out.layout = r->compute(parent.layout, entity.localPosition());
    const Vec2 s = entity.localScale();
    // The pivot keeps its canvas point: with pivot x 640, scale 0.5 and an unscaled parent at
    // origin 0, the origin becomes 320, and 320 + 0.5 * 640 is 640 again.
    const Vec2 pivotPoint{out.layout.x + out.layout.width * r->pivot.x, out.layout.y + out.layout.height * r->pivot.y};
    // The parent's mapping after this element's scaling about its pivot.
    out.origin = parent.origin + scaleBy(scaleBy(parent.scale, pivotPoint), Vec2{1.0f - s.x, 1.0f - s.y});
    out.scale = scaleBy(parent.scale, s);
    return out;
}

// Climbs to the nearest canvas; a chain of parents without one ends in the full canvas layout.
UILayout uiLayoutOf(const Entity& entity) {
    if (entity.getComponent<UICanvas>()) return canvasLayout();
    return childLayout(entity, entity.parent() ? uiLayoutOf(*entity.parent()) : canvasLayout());
}

Rect uiRectOf(const Entity& entity) { return uiLayoutOf(entity).placed(); }

}  // namespace engine
