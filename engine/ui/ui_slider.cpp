/*
 * Maps pointer positions to values and values back to a drawn handle. Presses and drags go through
 * valueAt and then setValue, which stores and reports changes. Both directions treat the handle as
 * a square as wide as the slider is high.
 */
#include "engine/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/error_boundary.h"
#include "engine/core/entity.h"
#include "engine/render/draw_context.h"
#include "engine/scene/field_reader.h"

namespace engine {

void UISlider::read(FieldReader& reader) {
    reader.field("minValue", minValue);
    reader.field("maxValue", maxValue);
    reader.field("wholeNumbers", wholeNumbers);
    reader.field("interactable", interactable);
    reader.field("trackColor", trackColor);
    reader.field("fillColor", fillColor);
    reader.field("handleColor", handleColor);
    float v = value_;
    // Applied after the range and rounding fields, which setValue depends on, and silently, so
    // loading does not fire the callback.
    if (reader.field("value", v)) setValue(v, false);
    if (maxValue < minValue) reader.fail("maxValue", "must not be below minValue");
}

void UISlider::setValue(float v, bool notify) {
    // The inner max keeps the bounds in order, which std::clamp requires; read can get here before
    // it reports a reversed range.
    v = std::clamp(v, minValue, std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    // Stored before the callback, so a listener that calls value() sees the new value.
    value_ = v;
    if (notify && onValueChanged) guarded("Slider change", typeName() + " on " + entity().path(), [&] { onValueChanged(v); });
}

float UISlider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

float UISlider::valueAt(float canvasX) const {
    const Rect r = rect();
    const float handle = r.height;
    const float usable = r.width - handle;
    // Half a handle is taken off so that the handle's centre follows the pointer: at 240 x 40 the
    // travel is 200, and a press 120 from the left gives (120 - 20) / 200 = 0.5.
    const float t = usable > 0.0f ? std::clamp((canvasX - r.x - handle * 0.5f) / usable, 0.0f, 1.0f) : 0.0f;
    return minValue + (maxValue - minValue) * t;
}

void UISlider::pointerDown(const UIPointerEvent& event) { setValue(valueAt(event.position.x)); }
void UISlider::pointerDrag(const UIPointerEvent& event) { setValue(valueAt(event.position.x)); }

void UISlider::drawWidget(DrawContext& context, const Rect& rect, float alpha) {
    const float a = alpha * alpha_ * (interactableInHierarchy() ? 1.0f : 0.5f);
    auto faded = [a](Color c) { return Color{c.r, c.g, c.b, c.a * a}; };
    const float handle = rect.height;
    const float trackH = rect.height * 0.35f;
    const Rect track{rect.x + handle * 0.25f, rect.y + (rect.height - trackH) * 0.5f, rect.width - handle * 0.5f, trackH};
    context.fillCanvas(track, faded(trackColor));
    const float handleX = rect.x + (rect.width - handle) * normalizedValue();
    // The fill ends under the handle's centre, not at its left edge.
    context.fillCanvas(Rect{track.x, track.y, std::max(0.0f, handleX + handle * 0.5f - track.x), trackH}, faded(fillColor));
    context.fillCanvas(Rect{handleX, rect.y, handle, handle}, faded(handleColor));
}

}  // namespace engine
