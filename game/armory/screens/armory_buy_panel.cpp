/*
 * Shared behaviour of the gold-priced panels: it binds both buttons, and offers derived panels a
 * check to call before changing anything and a charge to call afterwards.
 */
#include "game/armory/screens/armory_buy_panel.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/button_binding.h"
#include "game/app/game_manager.h"
#include "game/app/sound_manager.h"
#include "game/stage/gold_manager.h"

void ArmoryBuyPanel::read(engine::FieldReader& reader) {
    reader.field("costText", costText);
    reader.field("buyButton", buyButton);
    reader.field("closeButton", closeButton);
}

void ArmoryBuyPanel::onCreate() {
    BindButtonClick(entity(), buyButton, [this] { OnClickBuyButton(); });
    BindButtonClick(entity(), closeButton, [this] { OnClickCloseButton(); });
}

void ArmoryBuyPanel::OnClickCloseButton() {
    entity().setActive(false);
    SoundManager::PlaySfx(EnumSound::SfxClick);
}

bool ArmoryBuyPanel::MayCharge(const std::string& action, const std::string& item, bool forSale, int price) {
    // An item not for sale is refused before gold is looked at, so its price, perhaps negative,
    // never reaches CanAfford.
    if (forSale && GoldManager::CanAfford(price)) return true;
    engine::Log::info(action + " of " + item + " refused: " + (forSale ? "not enough gold" : "not for sale"));
    return false;
}

void ArmoryBuyPanel::DeductGold(int price, PlayerDataBatch alongside) {
    SoundManager::PlaySfx(EnumSound::SfxGainCoin);
    GameManager::SetIsUpdateGoldWithAnimation(true);
    // Spending is adding a negative amount: a price of 500 adds -500. The price must therefore be
    // positive or zero, which callers check beforehand.
    GoldManager::AddGold(-price, std::move(alongside));
}
