/*
 * Implements a drop-down: a box with the chosen option and a list of equally tall rows below it. A
 * release on the box toggles the list; one on a row closes it and selects through setValue, which
 * clamps the index and reports changes. overlayArea, pointerUp and drawOverlay must agree on the
 * layout, with y growing upward and row 0 just under the box.
 */
#include "engine/ui/ui_choice_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/error_boundary.h"
#include "engine/render/draw_context.h"
#include "engine/scene/field_reader.h"

namespace engine {

void UIChoiceList::read(FieldReader& reader) {
    reader.field("options", options);
    reader.field("fontSize", fontSize);
    reader.field("interactable", interactable);
    reader.field("textColor", textColor);
    reader.field("backgroundColor", backgroundColor);
    reader.field("highlightColor", highlightColor);
    int v = value_;
    if (reader.field("value", v)) {
        // Options are read first because the range check needs their count. With no options yet,
        // an index of 0 or more passes, and setOptions clamps it later.
        if (v < 0 || (!options.empty() && v >= static_cast<int>(options.size()))) reader.fail("value", "is not an option");
        value_ = v;
    }
}

void UIChoiceList::setOptions(std::vector<std::string> list) {
    options = std::move(list);
    // The index is kept, not the text: value 5 with a new list of 3 becomes 2. onValueChanged is
    // not called for this.
    value_ = options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
    if (options.empty()) open_ = false;
}

void UIChoiceList::setValue(int index, bool notify) {
    if (options.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    // Choosing the current option again sends no notification.
    if (index == value_) return;
    value_ = index;
    if (notify && onValueChanged) guarded("Choice change", typeName() + " on " + entity().path(), [&] { onValueChanged(index); });
}

std::string UIChoiceList::captionText() const {
    if (value_ < 0 || value_ >= static_cast<int>(options.size())) return {};
    return options[value_];
}

// For a box at y = 100 with height 30 and 3 options, the list covers y from 10 to 100.
Rect UIChoiceList::overlayArea(const Rect& rect) const {
    const float h = rect.height * static_cast<float>(options.size());
    return {rect.x, rect.y - h, rect.width, h};
}

void UIChoiceList::pointerUp(const UIPointerEvent& event) {
    if (!event.inside) return;
    const Rect r = rect();
    // The edge shared by box and list belongs to the box, so a release there toggles instead of
    // choosing row 0.
    if (open_ && overlayArea(r).contains(event.position) && !r.contains(event.position)) {
        // Counts rows down from the bottom of the box: with y = 100 and height 30, a release at 65
        // gives 35 / 30, so row 1. A point exactly on the lower edge gives 3, which setValue
        // clamps to 2.
        const int row = static_cast<int>(std::floor((r.y - event.position.y) / r.height));
        // Closed before setValue, so a change handler already finds the list shut.
        open_ = false;
        setValue(row);
        return;
    }
    setOpen(!open_);
}

void UIChoiceList::drawWidget(DrawContext& context, const Rect& rect, float alpha) {
    const float a = alpha * alpha_ * (interactableInHierarchy() ? 1.0f : 0.6f);
    context.fillCanvas(rect, Color{backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a * a});
    const float pad = std::min(12.0f, rect.width * 0.1f);
    const Color text{textColor.r, textColor.g, textColor.b, textColor.a * a};
    UIText::drawText(context, captionCache_, captionText(), fontSize, false, UIText::Alignment::MiddleLeft, false,
                     Rect{rect.x + pad, rect.y, rect.width - 2 * pad - rect.height * 0.5f, rect.height}, text);
    // The opener mark: a small downward wedge on the right.
    const float size = rect.height * 0.3f;
    const float cx = rect.xMax() - pad - size * 0.5f, cy = rect.y + rect.height * 0.5f;
    // Four stacked bars, each a quarter of the full size narrower than the one above, form the
    // wedge.
    for (int i = 0; i < 4; ++i) {
        const float w = size * (1.0f - i / 4.0f);
        context.fillCanvas(Rect{cx - w * 0.5f, cy + size * 0.25f - i * size / 6.0f, w, size / 6.0f}, text);
    }
}

void UIChoiceList::drawOverlay(DrawContext& context, const Rect& rect, float alpha) {
    const float a = alpha * alpha_;
    // One text cache for each option, sized before the loop so that index i exists for every row.
    optionCaches_.resize(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Rect row{rect.x, rect.y - rect.height * static_cast<float>(i + 1), rect.width, rect.height};
        const Color bg = static_cast<int>(i) == value_ ? highlightColor : backgroundColor;
        context.fillCanvas(row, Color{bg.r, bg.g, bg.b, bg.a * a});
        const float pad = std::min(12.0f, rect.width * 0.1f);
        UIText::drawText(context, optionCaches_[i], options[i], fontSize, false, UIText::Alignment::MiddleLeft, false,
                         Rect{row.x + pad, row.y, row.width - 2 * pad, row.height},
                         Color{textColor.r, textColor.g, textColor.b, textColor.a * a});
    }
}

}  // namespace engine
