/*
 * Fills the armory shop's cards from the stored armory entry and the catalogue price, and turns a
 * click on a card into a call on the shop. SetArmoryShopItem(kind) has to come first: it keeps the
 * kind, price and state in the card, then draws them. UpdateArmoryShopItem repeats that with the
 * kept kind, and a click passes on what the last draw kept, so a card shows changed data only
 * after a redraw. Before a kind is set, a redraw does nothing and a click only plays its sound.
 */
#include "game/armory/screens/shop_item_components.h"

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/armory/armory_slot.h"
#include "game/armory/screens/armory_shop_component.h"
#include "game/armory/screens/armory_widgets.h"
#include "game/armory/screens/list_cards.h"

template <class Kind>
void LevelledShopItemComponent<Kind>::read(engine::FieldReader& reader) {
    BaseShopItemComponent::read(reader);
    ReadStars(reader);
}

template <class Kind>
void LevelledShopItemComponent<Kind>::SetArmoryShopItem(Kind kind) {
    auto list = ArmorySlot<Kind>::Read();
    const auto* entry = FindCardEntry(entity(), list, kind);
    _kind = kind;
    _hasKind = true;
    // A kind without an entry is drawn as level 0 and locked, still at the catalogue's price.
    _level = entry ? entry->Level : 0;
    _isUnlocked = entry && entry->IsUnlocked;
    _cost = ArmoryDatabaseManager::GetArmoryCost(kind);
    // From MaxArmoryLevel up, "MAX" and its badge replace the price in the drawing only; _cost
    // keeps the catalogue's number, and that is what a click hands on.
    const bool isMax = _level >= MaxArmoryLevel;
    DrawCost(isMax ? "MAX" : PriceText(_cost), isMax ? &maxBadge : nullptr);
    DrawPicture(ArmorySlot<Kind>::BoxSprite(kind));
    SetArmoryShopItem(_level, _isUnlocked);
}

template <class Kind>
void LevelledShopItemComponent<Kind>::UpdateArmoryShopItem() {
    if (_hasKind) SetArmoryShopItem(_kind);
}

template <class Kind>
void LevelledShopItemComponent<Kind>::SetArmoryShopItem(int level, bool isUnlocked) {
    ClearStars();
    DrawLock(isUnlocked);
    DrawLevelStars(entity(), level);
}

template <class Kind>
void LevelledShopItemComponent<Kind>::ClearStars() {
    DrawLevelStars(entity(), 0);
}

template <class Kind>
void LevelledShopItemComponent<Kind>::OnClickArmoryShopItemButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (ArmoryShopComponent* shop = Shop(); shop && _hasKind) shop->ShowArmoryUpgrade(_kind, _level, _cost);
}

template <class Kind>
void GearShopItemComponent<Kind>::SetArmoryShopItem(Kind kind) {
    auto list = ArmorySlot<Kind>::Read();
    const auto* entry = FindCardEntry(entity(), list, kind);
    _kind = kind;
    _hasKind = true;
    _isUnlocked = entry && entry->IsUnlocked;
    _isSold = entry && entry->IsSold;
    _cost = ArmoryDatabaseManager::GetArmoryCost(kind);
    DrawCost(_isSold ? "SOLD" : PriceText(_cost), _isSold ? &soldBadge : nullptr);
    DrawPicture(ArmorySlot<Kind>::BoxSprite(kind));
    // The bool argument picks the overload that draws the lock, so this does not call itself.
    SetArmoryShopItem(_isUnlocked);
}

template <class Kind>
void GearShopItemComponent<Kind>::UpdateArmoryShopItem() {
    if (_hasKind) SetArmoryShopItem(_kind);
}

template <class Kind>
void GearShopItemComponent<Kind>::SetArmoryShopItem(bool isUnlocked) {
    DrawLock(isUnlocked);
}

template <class Kind>
void GearShopItemComponent<Kind>::OnClickArmoryShopItemButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (ArmoryShopComponent* shop = Shop(); shop && _hasKind) shop->ShowArmoryPurchase(_kind, _isSold, _cost);
}

// The template bodies live in this source file, so other files can link only against the kinds
// instantiated here; a card for a new kind needs its own line.
template class LevelledShopItemComponent<EnumWeapon>;
template class LevelledShopItemComponent<EnumGrenade>;
template class GearShopItemComponent<EnumHead>;
template class GearShopItemComponent<EnumBody>;
template class GearShopItemComponent<EnumArms>;
template class GearShopItemComponent<EnumFeet>;
