/*
 * Draws a glow as one additively blended image of a radial gradient, centred on the entity's
 * position and sized to the outer radius. read() rejects bad radii and edges from scene data,
 * while draw() guards again because the public fields and setOpacity() can change later.
 */
#include "engine/render/point_light_2d.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/render/draw_context.h"
#include "engine/render/image.h"
#include "engine/scene/field_reader.h"

namespace engine {

void PointLight2D::read(FieldReader& reader) {
    reader.field("color", color);
    reader.field("intensity", intensity);
    reader.field("innerRadius", innerRadius);
    reader.field("outerRadius", outerRadius);
    reader.field("softEdge", softEdge);
    readSorting(reader);
    if (outerRadius <= 0.0f) reader.fail("outerRadius", "must be positive");
    if (innerRadius < 0.0f || innerRadius > outerRadius) reader.fail("innerRadius", "must be between 0 and the outer radius");
    if (softEdge < 0.0f || softEdge > 1.0f) reader.fail("softEdge", "must be between 0 and 1");
}

void PointLight2D::draw(DrawContext& context) {
    if (outerRadius <= 0.0f || intensity <= 0.0f) return;
    // The gradient's full-strength part, as a fraction of the radius. With both radii 3 and
    // softEdge 0.25 it is min(1, 0.75) = 0.75, so the last quarter still fades.
    const float inner = std::min(std::clamp(innerRadius / outerRadius, 0.0f, 1.0f), 1.0f - std::clamp(softEdge, 0.0f, 1.0f));
    Color c = color;
    // Intensity acts through alpha, so it stops brightening once the product reaches 1.
    c.a = std::clamp(color.a * intensity, 0.0f, 1.0f);
    const float diameter = outerRadius * 2.0f;
    context.drawImageWorld(*Image::radialGradient(inner), entity().position(), {diameter, diameter}, c, BlendMode::Additive);
}

}  // namespace engine
