#pragma once
#include <string>
#include <vector>

#include "game/app/asset_ref.h"
#include "game/armory/sprite_picture.h"

namespace engine {
class Entity;
class UIGroup;
class UIImage;
class UIScrollView;
}  // namespace engine

// The highest upgrade level of a weapon or grenade.
constexpr int MaxArmoryLevel = 5;

// The armory screens' buttons are canvas groups: an enabled one takes presses and is opaque, a
// disabled one takes none and is half transparent.
void SetButtonEnabled(engine::UIGroup* button, bool enabled);

// The star images of a card or panel: the first `level` of them on, the others off. A stored
// level outside 0 to 5 (an edited save) is drawn as the nearest of them.
void DrawStars(engine::Entity& owner, const std::vector<std::string>& starImages, int level, const SpriteRef& starOn,
               const SpriteRef& starOff);

// A gold price as its card shows it: the number, or "-" for a negative price, which means the
// item is not for sale.
std::string PriceText(int price);

// Sizes a list's content: `baseHeight`, and `rowHeight` more for every started row of `perRow`
// cards, the width kept; the view then shows its top.
void SizeListContent(engine::UIScrollView* view, float baseHeight, float rowHeight, int perRow, int cards);
