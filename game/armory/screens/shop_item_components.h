#pragma once
#include <string>
#include <vector>

#include "game/armory/screens/level_stars.h"
#include "game/armory/screens/base_shop_item_component.h"
#include "game/persistence/armory_models.h"

// A weapon or grenade card: five stars for the upgrade level, the price of the next upgrade
// ("MAX" at level 5); its button opens the upgrade panel.
template <class Kind>
class LevelledShopItemComponent : public BaseShopItemComponent, public LevelStars {
public:

    void read(engine::FieldReader& reader) override;

    // Reads the first entry of the kind and the catalogue's price, and draws them.
    void SetArmoryShopItem(Kind kind);
    void UpdateArmoryShopItem() override;
    // The lock and the stars.
    void SetArmoryShopItem(int level, bool isUnlocked);
    void ClearStars();
    void OnClickArmoryShopItemButton() override;

    Kind GetKind() const { return _kind; }
    int Level() const { return _level; }

private:
    Kind _kind{};
    bool _hasKind = false;
    int _level = 0;
};

// A gear card: the purchase price ("SOLD" once bought); its button opens the purchase panel.
template <class Kind>
class GearShopItemComponent : public BaseShopItemComponent {
public:
    void SetArmoryShopItem(Kind kind);
    void UpdateArmoryShopItem() override;
    void SetArmoryShopItem(bool isUnlocked);
    void OnClickArmoryShopItemButton() override;

    Kind GetKind() const { return _kind; }
    bool IsSold() const { return _isSold; }

private:
    Kind _kind{};
    bool _hasKind = false;
    bool _isSold = false;
};

using WeaponShopItemComponent = LevelledShopItemComponent<EnumWeapon>;
using GrenadeShopItemComponent = LevelledShopItemComponent<EnumGrenade>;
using HeadShopItemComponent = GearShopItemComponent<EnumHead>;
using BodyShopItemComponent = GearShopItemComponent<EnumBody>;
using ArmsShopItemComponent = GearShopItemComponent<EnumArms>;
using FeetShopItemComponent = GearShopItemComponent<EnumFeet>;
