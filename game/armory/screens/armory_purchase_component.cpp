#include "game/armory/screens/armory_purchase_component.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "game/app/button_binding.h"
#include "game/app/game_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/armory/armory_slot.h"
#include "game/armory/screens/armory_shop_manager.h"
#include "game/armory/screens/armory_widgets.h"
#include "game/stage/gold_manager.h"

void ArmoryPurchaseComponent::read(engine::FieldReader& reader) {
    reader.field("armoryBuyImage", armoryBuyImage);
    reader.field("costText", costText);
    reader.field("lifeText", lifeText);
    reader.field("buyButton", buyButton);
    reader.field("closeButton", closeButton);
}

void ArmoryPurchaseComponent::onCreate() {
    BindButtonClick(entity(), buyButton, [this] { OnClickBuyButton(); });
    BindButtonClick(entity(), closeButton, [this] { OnClickCloseButton(); });
}

void ArmoryPurchaseComponent::SetArmoryUpgradeComponent(EnumHead enumHead, bool isSold, int cost) {
    _index = HeadIndex;
    _enumHead = enumHead;
    SetUp(enumHead, isSold, cost);
}

void ArmoryPurchaseComponent::SetArmoryUpgradeComponent(EnumBody enumBody, bool isSold, int cost) {
    _index = BodyIndex;
    _enumBody = enumBody;
    SetUp(enumBody, isSold, cost);
}

void ArmoryPurchaseComponent::SetArmoryUpgradeComponent(EnumArms enumArms, bool isSold, int cost) {
    _index = ArmsIndex;
    _enumArms = enumArms;
    SetUp(enumArms, isSold, cost);
}

void ArmoryPurchaseComponent::SetArmoryUpgradeComponent(EnumFeet enumFeet, bool isSold, int cost) {
    _index = FeetIndex;
    _enumFeet = enumFeet;
    SetUp(enumFeet, isSold, cost);
}

template <class Kind>
void ArmoryPurchaseComponent::SetUp(Kind kind, bool isSold, int cost, bool isUnlocked) {
    SetCost(isSold, cost);
    if (!isUnlocked) SetButtonEnabled(FindWidget<engine::UIGroup>(entity(), buyButton), false);
    SetWidgetText(entity(), lifeText, "+" + std::to_string(ArmoryDatabaseManager::GetArmoryLife(kind)));
    ShowSprite(FindWidget<engine::UIImage>(entity(), armoryBuyImage), ArmorySlot<Kind>::BoxSprite(kind));
}

void ArmoryPurchaseComponent::SetCost(bool isSold, int cost) {
    auto* button = FindWidget<engine::UIGroup>(entity(), buyButton);
    if (isSold) {
        SetButtonEnabled(button, false);
        SetWidgetText(entity(), costText, "SOLD");
    } else {
        SetWidgetText(entity(), costText, PriceText(cost));
        // A negative price is not for sale.
        SetButtonEnabled(button, cost >= 0 && GoldManager::CanAfford(cost));
    }
    _cost = cost;
}

void ArmoryPurchaseComponent::OnClickBuyButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    switch (_index) {
        case HeadIndex: UpdateHeadArmory(); break;
        case BodyIndex: UpdateBodyArmory(); break;
        case ArmsIndex: UpdateArmsArmory(); break;
        case FeetIndex: UpdateFeetArmory(); break;
        default: break;
    }
}

void ArmoryPurchaseComponent::OnClickCloseButton() {
    entity().setActive(false);
    SoundManager::PlaySfx(EnumSound::SfxClick);
}

bool ArmoryPurchaseComponent::UpdateHeadArmory() { return Buy(_enumHead); }
bool ArmoryPurchaseComponent::UpdateBodyArmory() { return Buy(_enumBody); }
bool ArmoryPurchaseComponent::UpdateArmsArmory() { return Buy(_enumArms); }
bool ArmoryPurchaseComponent::UpdateFeetArmory() { return Buy(_enumFeet); }

template <class Kind>
bool ArmoryPurchaseComponent::Buy(Kind kind) {
    using Slot = ArmorySlot<Kind>;
    auto list = Slot::Read();
    auto* entry = FindEntry(list, kind);
    const int price = ArmoryDatabaseManager::GetArmoryCost(kind);
    const bool forSale = entry && entry->IsUnlocked && !entry->IsSold && price >= 0;
    if (!forSale || !GoldManager::CanAfford(price)) {
        engine::Log::info(std::string("Purchase of ") + ToString(kind) + " refused: " +
                          (forSale ? "not enough gold" : "not for sale"));
        SetUp(kind, entry && entry->IsSold, price, entry && entry->IsUnlocked);
        ArmoryShopManager::UpdateArmoryShopItems();
        return false;
    }
    entry->IsSold = true;
    DeductGold(price, {{Slot::key, list.ToJson()}});
    SetUp(kind, true, ArmoryDatabaseManager::GetArmoryCost(kind));
    ArmoryShopManager::UpdateArmoryShopItems();
    return true;
}

void ArmoryPurchaseComponent::DeductGold(int price, PlayerDataBatch alongside) {
    SoundManager::PlaySfx(EnumSound::SfxGainCoin);
    GameManager::SetIsUpdateGoldWithAnimation(true);
    GoldManager::AddGold(-price, std::move(alongside));
}
