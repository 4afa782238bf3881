#pragma once
#include <cstdint>
#include <vector>

#include "game/persistence/armory_models.h"
#include "game/app/database/database_models.h"

// What damage, ammunition, price and life bonus an item has for this player now: the balance
// tables joined with the player's armory lists. The one place that reads the six armory lists
// from the player data, completing a stored list with the kinds it lacks.
//
// Missing data: an item kind with no "Armory" row, no level row or no entry in its list gets
// -1 from the damage, ammunition and price questions (callers treat a negative price as "not
// for sale"), and a life bonus of 0. Nothing is cached: every answer reads the current tables
// and the current stored lists.
class ArmoryDatabaseManager {
public:
    // Id of the first "Armory" row named like the kind's member; -1 when there is none.
    static int32_t GetArmoryId(EnumWeapon kind);
    static int32_t GetArmoryId(EnumGrenade kind);
    static int32_t GetArmoryId(EnumHead kind);
    static int32_t GetArmoryId(EnumBody kind);
    static int32_t GetArmoryId(EnumArms kind);
    static int32_t GetArmoryId(EnumFeet kind);

    // At the item's current level. Ammunition -1 also means unlimited rounds for a weapon.
    static int32_t GetArmoryDamage(EnumWeapon kind);
    static int32_t GetArmoryDamage(EnumGrenade kind);
    static int32_t GetArmoryAmmo(EnumWeapon kind);
    static int32_t GetArmoryAmmo(EnumGrenade kind);

    // Price of the next upgrade; -1 when fully upgraded.
    static int32_t GetArmoryCost(EnumWeapon kind);
    static int32_t GetArmoryCost(EnumGrenade kind);
    // Purchase price of a gear piece.
    static int32_t GetArmoryCost(EnumHead kind);
    static int32_t GetArmoryCost(EnumBody kind);
    static int32_t GetArmoryCost(EnumArms kind);
    static int32_t GetArmoryCost(EnumFeet kind);

    // Extra lives a gear piece adds while equipped.
    static int32_t GetArmoryLife(EnumHead kind);
    static int32_t GetArmoryLife(EnumBody kind);
    static int32_t GetArmoryLife(EnumArms kind);
    static int32_t GetArmoryLife(EnumFeet kind);

    // Column pickers. Damage and ammunition: level N gives LevelN (1 to 5). Upgrade price:
    // level N gives Level(N+1) for 1 to 4. Any other level gives -1.
    static int32_t GetArmoryDamage(const ArmoryDamageModel& row, int32_t level);
    static int32_t GetArmoryAmmo(const ArmoryAmmoModel& row, int32_t level);
    static int32_t GetArmoryCost(const ArmoryCostModel& row, int32_t level);

    // The slot's list, completed (and stored) first, then freshly decoded. The caller owns the
    // result; nothing changes until it is encoded and stored under the slot's key again.
    static ArmoryWeaponListModel GetArmoryWeaponList();
    static ArmoryGrenadeListModel GetArmoryGrenadeList();
    // The weapon and grenade lists as stored, not completed: decoded once per change of their
    // text, so a box opened in play reads them without parsing.
    static ArmoryWeaponListModel GetStoredArmoryWeaponList();
    static ArmoryGrenadeListModel GetStoredArmoryGrenadeList();
    static ArmoryHeadListModel GetArmoryHeadList();
    static ArmoryBodyListModel GetArmoryBodyList();
    static ArmoryArmsListModel GetArmoryArmsList();
    static ArmoryFeetListModel GetArmoryFeetList();

    // Appends the default entry of every kind the stored list lacks, after the stored entries,
    // and stores the list again (also when nothing was missing).
    static void UpdatedArmoryWeaponList();
    static void UpdatedArmoryGrenadeList();
    static void UpdatedArmoryHeadList();
    static void UpdatedArmoryBodyList();
    static void UpdatedArmoryArmsList();
    static void UpdatedArmoryFeetList();

    // The default entries of each slot, in order: the default item unlocked and equipped (gear:
    // also sold), the others level 1, weapons and grenades locked, gear unlocked and not sold.
    static std::vector<ArmoryWeaponModel> DefaultArmoryWeaponModels();
    static std::vector<ArmoryGrenadeModel> DefaultArmoryGrenadeModels();
    static std::vector<ArmoryHeadModel> DefaultArmoryHeadModels();
    static std::vector<ArmoryBodyModel> DefaultArmoryBodyModels();
    static std::vector<ArmoryArmsModel> DefaultArmoryArmsModels();
    static std::vector<ArmoryFeetModel> DefaultArmoryFeetModels();

    // The slot's current item: the first entry with IsEquipped set, or null.
    static const ArmoryWeaponModel* FindEquipped(const ArmoryWeaponListModel& list);
    static const ArmoryGrenadeModel* FindEquipped(const ArmoryGrenadeListModel& list);
    static const ArmoryHeadModel* FindEquipped(const ArmoryHeadListModel& list);
    static const ArmoryBodyModel* FindEquipped(const ArmoryBodyListModel& list);
    static const ArmoryArmsModel* FindEquipped(const ArmoryArmsListModel& list);
    static const ArmoryFeetModel* FindEquipped(const ArmoryFeetListModel& list);
};
