/*
 * Shows one gear piece at a time and sells it. A SetArmoryUpgradeComponent overload remembers the
 * piece and its slot index, and a press uses that index to pick the matching Buy. Buy reads the
 * stored list and the catalogue again, charges, and redraws both the panel and the shop's cards.
 */
#include "game/armory/screens/armory_purchase_component.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/armory/armory_slot.h"
#include "game/armory/screens/armory_shop_manager.h"
#include "game/armory/screens/armory_widgets.h"
#include "game/stage/gold_manager.h"

void ArmoryPurchaseComponent::read(engine::FieldReader& reader) {
    ArmoryBuyPanel::read(reader);
    reader.field("armoryBuyImage", armoryBuyImage);
    reader.field("lifeText", lifeText);
}

// The index and the piece are set together, because a press reads the index first and then only
// that slot's piece. Pieces remembered for other slots stay but are ignored. These overloads draw
// the piece as unlocked.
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
    // Has to follow SetCost, which knows nothing of locks and may just have enabled the button.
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
    // Kept for Cost() only; Buy does not charge from it.
    _cost = cost;
}

// Before a piece has been set the index is -1, so a press plays the click and does nothing else.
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
    // A piece missing from the stored list gives a null entry and counts as not for sale, as does
    // a price of -1. A price of 0 can pass.
    const bool forSale = entry && entry->IsUnlocked && !entry->IsSold && price >= 0;
    if (!MayCharge("Purchase", ToString(kind), forSale, price)) {
        // A null entry is drawn as unsold and locked, so the button ends up disabled whatever the
        // price.
        SetUp(kind, entry && entry->IsSold, price, entry && entry->IsUnlocked);
        ArmoryShopManager::UpdateArmoryShopItems();
        return false;
    }
    // The entry is not null here, since forSale required it. The flag must be set before the list
    // is turned into JSON below, or the gold would be spent without the purchase being recorded.
    entry->IsSold = true;
    DeductGold(price, {{Slot::key, list.ToJson()}});
    SetUp(kind, true, ArmoryDatabaseManager::GetArmoryCost(kind));
    ArmoryShopManager::UpdateArmoryShopItems();
    return true;
}
