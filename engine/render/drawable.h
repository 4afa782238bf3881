#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class DrawContext;
class FieldReader;

// Base of the components that draw in the world. Enabled drawables register themselves
// and are drawn in sorting-layer order each rendered frame.
class Drawable2D : public Component {
public:
    std::string sortingLayer = "Default";
    int orderInLayer = 0;

    virtual void draw(DrawContext& context) = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Every enabled drawable (any runtime), in no particular order.
    static const std::vector<Drawable2D*>& enabledDrawables();
    // The drawables in drawing order: sorting layer, order in layer, then enable order.
    static void sortedForDrawing(std::vector<Drawable2D*>& out);

protected:
    // Reads "sortingLayer" and "orderInLayer".
    void readSorting(FieldReader& reader);

private:
    void unregister();
    std::uint64_t enableSequence_ = 0;
    std::size_t slot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
