/*
 * Fills its rectangle with its color, scaled by the alpha handed in, and reports a tap when a
 * pointer is released inside it.
 */
#include "engine/ui/ui_blocker.h"

#include "engine/render/draw_context.h"
#include "engine/scene/field_reader.h"

namespace engine {

void UIBlocker::read(FieldReader& reader) { reader.field("color", color); }

void UIBlocker::drawWidget(DrawContext& context, const Rect& rect, float alpha) {
    // A copy, so the alpha does not pile up in the field from frame to frame.
    Color c = color;
    c.a *= alpha;
    context.fillCanvas(rect, c);
}

void UIBlocker::pointerUp(const UIPointerEvent& event) {
    if (event.inside) callHandler(onClick, "Blocker tap");
}

}  // namespace engine
