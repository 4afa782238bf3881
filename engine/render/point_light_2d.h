#pragma once
#include "engine/core/math.h"
#include "engine/core/opacity.h"
#include "engine/render/drawable.h"

namespace engine {

// A round glow added onto what is behind it: full `intensity` of `color` inside the
// inner radius, fading smoothly to nothing at the outer radius (world units). `softEdge`
// keeps at least that fraction of the outer radius fading, so a light whose inner radius
// has grown to its outer one still ends in a soft rim instead of a hard-edged disc.
class PointLight2D : public Drawable2D, public IOpacity {
public:
    PointLight2D() { sortingLayer = "Foreground"; }

    Color color{1.0f, 0.9f, 0.7f, 1.0f};
    float intensity = 1.0f;
    float innerRadius = 0.5f;
    float outerRadius = 3.0f;
    float softEdge = 0.0f;

    void read(FieldReader& reader) override;
    void draw(DrawContext& context) override;

    float opacity() const override { return intensity; }
    void setOpacity(float opacity) override { intensity = opacity; }
};

}  // namespace engine
