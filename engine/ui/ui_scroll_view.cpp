/*
 * Scrolls by moving the content entity upwards from the top of the viewport. Wheel, drag and
 * normalized positions all pass through setScrollOffset, which limits the offset and then places
 * the content.
 */
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void UIScrollView::read(FieldReader& reader) {
    reader.field("contentHeight", contentHeight);
    reader.field("wheelStep", wheelStep);
    reader.field("interactable", interactable);
}

Entity* UIScrollView::content() const {
    if (Entity* named = entity().find("Content")) return named;
    return entity().child(0);
}

float UIScrollView::effectiveContentHeight() const {
    if (contentHeight > 0.0f) return contentHeight;
    Entity* c = content();
    const UIRect* r = c ? c->getComponent<UIRect>() : nullptr;
    return r ? r->size.y : 0.0f;
}

float UIScrollView::maxScrollOffset() const { return std::max(0.0f, effectiveContentHeight() - rect().height); }

void UIScrollView::setScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxScrollOffset());
    syncContent();
}

float UIScrollView::verticalNormalizedPosition() const {
    const float max = maxScrollOffset();
    // With content 1000 tall in a viewport of 400, the range is 600, so offset 150 gives 0.75.
    // Content that fits reports 1, which also avoids dividing by zero.
    return max > 0.0f ? 1.0f - offset_ / max : 1.0f;
}

void UIScrollView::setVerticalNormalizedPosition(float position) {
    setScrollOffset((1.0f - std::clamp(position, 0.0f, 1.0f)) * maxScrollOffset());
}

void UIScrollView::syncContent() {
    Entity* c = content();
    if (!c) return;
    UIRect* r = c->getComponent<UIRect>();
    if (!r) r = c->addComponent<UIRect>();
    // Anchors and pivot on the top edge make the local y equal to the offset, as canvas y grows
    // upwards.
    r->anchorMin = {0.0f, 1.0f};
    r->anchorMax = {1.0f, 1.0f};
    r->pivot = {0.5f, 1.0f};
    r->size = {0.0f, effectiveContentHeight()};
    // The content or viewport may have changed height since the offset was set, so it is limited
    // again.
    offset_ = std::clamp(offset_, 0.0f, maxScrollOffset());
    c->setLocalPosition({0.0f, offset_});
}

void UIScrollView::drawWidget(DrawContext&, const Rect&, float) {}

void UIScrollView::scrolled(float notches) { setScrollOffset(offset_ - notches * wheelStep); }

void UIScrollView::beginDrag(Vec2 at) {
    dragStart_ = at;
    dragStartOffset_ = offset_;
}

// Measured from the press rather than the last move, so rounding and clamping do not build up
// during a drag.
void UIScrollView::dragTo(Vec2 at) { setScrollOffset(dragStartOffset_ + (at.y - dragStart_.y)); }

}  // namespace engine
