/*
 * Drawing helpers shared by the armory's cards, panels and lists; those given a pointer do nothing
 * when the widget is absent.
 */
#include "game/armory/screens/armory_widgets.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "game/app/widget_lookup.h"

void SetButtonEnabled(engine::UIGroup* button, bool enabled) {
    if (!button) return;
    button->interactable = enabled;
    button->alpha = enabled ? 1.0f : 0.5f;
}

void DrawStars(engine::Entity& owner, const std::vector<std::string>& starImages, int level, const SpriteRef& starOn,
               const SpriteRef& starOff) {
    // A level of 7 lights five stars and -2 lights none.
    const int on = std::clamp(level, 0, MaxArmoryLevel);
    for (std::size_t i = 0; i < starImages.size(); ++i) {
        ShowSprite(FindWidget<engine::UIImage>(owner, starImages[i]), static_cast<int>(i) < on ? starOn : starOff);
    }
}

std::string PriceText(int price) { return price < 0 ? "-" : std::to_string(price); }

void SizeListContent(engine::UIScrollView* view, float baseHeight, float rowHeight, int perRow, int cards) {
    engine::Entity* content = view ? view->content() : nullptr;
    auto* rect = content ? content->getComponent<engine::UIRect>() : nullptr;
    if (!rect) return;
    float height = baseHeight;
    for (int i = 0; i < cards; ++i) {
        // Adds height at the first card of each row: with three per row, 4 cards add it at i = 0
        // and i = 3. perRow must not be 0.
        if (i % perRow == 0) height += rowHeight;
    }
    rect->size.y = height;
    // Set after the height, because the position is relative to the content's size.
    view->setVerticalNormalizedPosition(1.0f);
}
