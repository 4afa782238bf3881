#pragma once
#include <functional>

#include "engine/core/opacity.h"
#include "engine/ui/ui_widget.h"

namespace engine {

// A panel that takes every touch in its rectangle so nothing below reacts (behind pop-ups
// and overlays). It may dim what it covers, and reports taps on itself.
class UIBlocker : public UIWidget, public IOpacity {
public:
    Color color{0.0f, 0.0f, 0.0f, 0.0f};
    std::function<void()> onClick;

    void read(FieldReader& reader) override;
    void drawWidget(DrawContext& context, const Rect& rect, float alpha) override;
    bool receivesPointer() const override { return true; }
    void pointerUp(const UIPointerEvent& event) override;

    float opacity() const override { return color.a; }
    void setOpacity(float opacity) override { color.a = opacity; }
};

}  // namespace engine
