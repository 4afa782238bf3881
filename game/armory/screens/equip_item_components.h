/*
 * Declares the two sorts of equipment card, split by what allows equipping, and names one
 * instantiation per slot. A card must get its kind through SetEquipItem first; until then
 * UpdateEquip draws nothing and UpdateEquipItem returns false.
 */
#pragma once
#include <string>
#include <vector>

#include "game/armory/screens/level_stars.h"
#include "game/armory/screens/base_equip_item_component.h"
#include "game/persistence/armory_models.h"

// A weapon or grenade card: stars for its upgrade level; it may be equipped once unlocked.
template <class Kind>
class LevelledEquipItemComponent : public BaseEquipItemComponent, public LevelStars {
public:

    void read(engine::FieldReader& reader) override;

    void SetEquipItem(Kind kind);
    void UpdateEquip() override;
    void SetArmoryShopItem(int level, bool isUnlocked);
    void ClearStars();
    bool UpdateEquipItem() override;

    Kind GetKind() const { return _kind; }
    int Level() const { return _level; }

private:
    Kind _kind{};
    // Needed because _kind starts value-initialised and cannot itself show that no kind has been
    // set.
    bool _hasKind = false;
    // Copied from the stored entry at the last SetEquipItem; 0 when the list has no such entry.
    int _level = 0;
};

// A gear card: it may be equipped once unlocked and bought.
template <class Kind>
class GearEquipItemComponent : public BaseEquipItemComponent {
public:
    void SetEquipItem(Kind kind);
    void UpdateEquip() override;
    void SetArmoryShopItem(bool isUnlocked, bool isSold);
    bool UpdateEquipItem() override;

    Kind GetKind() const { return _kind; }
    bool IsSold() const { return _isSold; }

private:
    Kind _kind{};
    bool _hasKind = false;
    // As of the last SetEquipItem; equipping reads the stored entry again rather than using this.
    bool _isSold = false;
};

using WeaponEquipItemComponent = LevelledEquipItemComponent<EnumWeapon>;
using GrenadeEquipItemComponent = LevelledEquipItemComponent<EnumGrenade>;
using HeadEquipItemComponent = GearEquipItemComponent<EnumHead>;
using BodyEquipItemComponent = GearEquipItemComponent<EnumBody>;
using ArmsEquipItemComponent = GearEquipItemComponent<EnumArms>;
using FeetEquipItemComponent = GearEquipItemComponent<EnumFeet>;
