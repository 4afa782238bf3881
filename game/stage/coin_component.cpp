/*
 * Writes the coin count into a text widget; registering at creation also restarts the count, so
 * the text shows 0 from then on.
 */
#include "game/stage/coin_component.h"

#include "engine/scene/field_reader.h"
#include "engine/ui/ui_text.h"
#include "game/app/widget_lookup.h"

void CoinComponent::read(engine::FieldReader& reader) { reader.field("coinText", coinText); }

void CoinComponent::onCreate() { CoinManager::SetCoinComponent(this); }

void CoinComponent::SetCoin(int coinValue) {
    if (engine::UIText* text = FindWidgetText(entity(), coinText)) text->setText(std::to_string(coinValue));
}
