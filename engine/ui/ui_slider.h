#pragma once
#include <functional>

#include "engine/core/opacity.h"
#include "engine/ui/ui_widget.h"

namespace engine {

// A horizontal slider: pressing or dragging along it sets the value between the minimum
// and the maximum (whole numbers when asked). Draws a track, a fill and a handle.
class UISlider : public UIWidget, public IOpacity {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Color trackColor{0.2f, 0.22f, 0.28f, 1.0f};
    Color fillColor{0.35f, 0.65f, 1.0f, 1.0f};
    Color handleColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::function<void(float)> onValueChanged;

    void read(FieldReader& reader) override;
    void drawWidget(DrawContext& context, const Rect& rect, float alpha) override;
    bool receivesPointer() const override { return true; }
    bool interactableSelf() const override { return interactable; }
    void pointerDown(const UIPointerEvent& event) override;
    void pointerDrag(const UIPointerEvent& event) override;

    float value() const { return value_; }
    // Clamps (and rounds) the value; onValueChanged only when it changes and `notify`.
    void setValue(float value, bool notify = true);
    float normalizedValue() const;
    // The value a pointer at canvas x would pick.
    float valueAt(float canvasX) const;

    float opacity() const override { return alpha_; }
    void setOpacity(float opacity) override { alpha_ = opacity; }

private:
    float value_ = 0.0f;
    float alpha_ = 1.0f;
};

}  // namespace engine
