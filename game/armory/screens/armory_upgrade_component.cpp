/*
 * Shows one weapon or grenade and sells its next level. A setter remembers the item and SetUp
 * draws it; a press then runs from OnClickBuyButton through UpdateArmory to Upgrade, which reads
 * the stored list again, lets MayCharge decide, stores the new level together with the payment,
 * and redraws the panel and the shop's cards.
 */
#include "game/armory/screens/armory_upgrade_component.h"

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

void ArmoryUpgradeComponent::read(engine::FieldReader& reader) {
    ArmoryBuyPanel::read(reader);
    ReadStars(reader);
    reader.field("armoryUpgradeImage", armoryUpgradeImage);
    reader.field("damageText", damageText);
    reader.field("ammoText", ammoText);
    reader.field("ammoUnliImage", ammoUnliImage);
}

void ArmoryUpgradeComponent::SetArmoryUpgradeComponent(EnumWeapon enumWeapon, int level, int cost) {
    // The flag tells UpdateArmory which of the two remembered kinds counts; the other one keeps
    // its old value.
    _isWeapon = true;
    _enumWeapon = enumWeapon;
    SetUp(enumWeapon, level, cost);
}

void ArmoryUpgradeComponent::SetArmoryUpgradeComponent(EnumGrenade enumGrenade, int level, int cost) {
    _isWeapon = false;
    _enumGrenade = enumGrenade;
    SetUp(enumGrenade, level, cost);
}

template <class Kind>
void ArmoryUpgradeComponent::SetUp(Kind kind, int level, int cost, bool isUnlocked) {
    ClearStars();
    // At level 5 or above the price is replaced by "MAX" and the button is off, whatever cost was
    // passed.
    if (level >= MaxArmoryLevel) {
        SetMax();
    } else {
        DrawLevelStars(entity(), level);
        SetWidgetText(entity(), costText, PriceText(cost));
        // A negative price (a stored level of 0 or below) is not for sale.
        EnableBuyButton(isUnlocked && cost >= 0 && GoldManager::CanAfford(cost));
    }
    // Kept for the getters only: Upgrade takes level and price from the stored data, not from
    // here.
    _level = level;
    _cost = cost;
    SetWidgetText(entity(), damageText, "Damage: " + std::to_string(ArmoryDatabaseManager::GetArmoryDamage(kind)));
    const int ammo = ArmoryDatabaseManager::GetArmoryAmmo(kind);
    // The catalogue marks unlimited ammunition with -1, which must not be printed as a number, so
    // the image takes the text's place.
    const bool unlimited = ammo == -1;
    ShowWidget(entity(), ammoText, !unlimited);
    ShowWidget(entity(), ammoUnliImage, unlimited);
    if (!unlimited) SetWidgetText(entity(), ammoText, std::to_string(ammo));
    ShowSprite(FindWidget<engine::UIImage>(entity(), armoryUpgradeImage), ArmorySlot<Kind>::BoxSprite(kind));
}

void ArmoryUpgradeComponent::SetMax() {
    DrawLevelStars(entity(), MaxArmoryLevel);
    SetWidgetText(entity(), costText, "MAX");
    EnableBuyButton(false);
}

void ArmoryUpgradeComponent::ClearStars() { DrawLevelStars(entity(), 0); }

void ArmoryUpgradeComponent::EnableBuyButton(bool enabled) {
    SetButtonEnabled(FindWidget<engine::UIGroup>(entity(), buyButton), enabled);
}

void ArmoryUpgradeComponent::OnClickBuyButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    UpdateArmory();
}

bool ArmoryUpgradeComponent::UpdateArmory() { return _isWeapon ? Upgrade(_enumWeapon) : Upgrade(_enumGrenade); }

template <class Kind>
bool ArmoryUpgradeComponent::Upgrade(Kind kind) {
    using Slot = ArmorySlot<Kind>;
    auto list = Slot::Read();
    auto* entry = FindEntry(list, kind);
    const int price = ArmoryDatabaseManager::GetArmoryCost(kind);
    // The null test comes first because FindEntry gives null for a kind missing from the list. An
    // unlocked item at level 4 can still be bought, one at level 5 can't.
    const bool forSale = entry && entry->IsUnlocked && entry->Level < MaxArmoryLevel && price >= 0;
    // Past this check entry is used without a null test, so MayCharge has to return false whenever
    // forSale is false.
    if (!MayCharge("Upgrade", ToString(kind), forSale, price)) {
        SetUp(kind, entry ? entry->Level : 0, price, entry && entry->IsUnlocked);
        ArmoryShopManager::UpdateArmoryShopItems();
        return false;
    }
    // entry points into list, so the level must be raised before ToJson for the stored text to
    // contain it.
    entry->Level += 1;
    const int level = entry->Level;
    DeductGold(price, {{Slot::key, list.ToJson()}});
    // The price is asked for again after the write, since the one just paid belonged to the level
    // before.
    SetUp(kind, level, ArmoryDatabaseManager::GetArmoryCost(kind));
    ArmoryShopManager::UpdateArmoryShopItems();
    return true;
}
