/*
 * Keeps the player's six armory lists as JSON text in PlayerDataManager and answers cost, damage,
 * ammo and life questions from the tables of DatabaseQueryManager. The public overloads that take
 * a kind forward to the templates, with Slot supplying what differs between kinds. A list read
 * first adds missing default entries to the store, then decodes the result for the caller. A table
 * lookup goes from the kind's name to an armory id, then to a row, then to a column, chosen by the
 * stored level for weapons and grenades and fixed for gear.
 */
#include "game/armory/armory_database_manager.h"

#include <string>

#include "engine/platform/log.h"
#include "game/armory/database_query_manager.h"
#include "game/persistence/player_data_manager.h"

namespace {

// What differs between the six slots: the list record, its entries, the store key and how an
// entry names its kind.
template <class Kind>
struct Slot;

// Slot has no general definition, so using a kind without a specialization here fails to compile.
// Entries returns the vector inside the list by reference, which lets CompleteStored append to it
// in place.
template <>
struct Slot<EnumWeapon> {
    using List = ArmoryWeaponListModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryWeapon;
    static auto& Entries(List& list) { return list.ArmoryWeaponModels; }
    static EnumWeapon KindOf(const ArmoryWeaponModel& entry) { return entry.EnumWeapon; }
    static auto Defaults() { return ArmoryDatabaseManager::DefaultArmoryWeaponModels(); }
};
template <>
struct Slot<EnumGrenade> {
    using List = ArmoryGrenadeListModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryGrenade;
    static auto& Entries(List& list) { return list.ArmoryGrenadeModels; }
    static EnumGrenade KindOf(const ArmoryGrenadeModel& entry) { return entry.EnumGrenade; }
    static auto Defaults() { return ArmoryDatabaseManager::DefaultArmoryGrenadeModels(); }
};
template <>
struct Slot<EnumHead> {
    using List = ArmoryHeadListModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryHead;
    static auto& Entries(List& list) { return list.ArmoryHeadModels; }
    static EnumHead KindOf(const ArmoryHeadModel& entry) { return entry.EnumHead; }
    static auto Defaults() { return ArmoryDatabaseManager::DefaultArmoryHeadModels(); }
};
template <>
struct Slot<EnumBody> {
    using List = ArmoryBodyListModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryBody;
    static auto& Entries(List& list) { return list.ArmoryBodyModels; }
    static EnumBody KindOf(const ArmoryBodyModel& entry) { return entry.EnumBody; }
    static auto Defaults() { return ArmoryDatabaseManager::DefaultArmoryBodyModels(); }
};
template <>
struct Slot<EnumArms> {
    using List = ArmoryArmsListModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryArms;
    static auto& Entries(List& list) { return list.ArmoryArmsModels; }
    static EnumArms KindOf(const ArmoryArmsModel& entry) { return entry.EnumArms; }
    static auto Defaults() { return ArmoryDatabaseManager::DefaultArmoryArmsModels(); }
};
template <>
struct Slot<EnumFeet> {
    using List = ArmoryFeetListModel;
    static constexpr EnumPlayerDetails key = EnumPlayerDetails::ArmoryFeet;
    static auto& Entries(List& list) { return list.ArmoryFeetModels; }
    static EnumFeet KindOf(const ArmoryFeetModel& entry) { return entry.EnumFeet; }
    static auto Defaults() { return ArmoryDatabaseManager::DefaultArmoryFeetModels(); }
};

template <class Kind>
typename Slot<Kind>::List DecodeStored() {
    return Slot<Kind>::List::FromJson(PlayerDataManager::GetValue(Slot<Kind>::key));
}

// Stores the list again only when completing it changed its text: reading the lists (every
// stage start, every screen) then writes nothing.
template <class Kind>
void CompleteStored() {
    const std::string storedText = PlayerDataManager::GetValue(Slot<Kind>::key);
    auto list = Slot<Kind>::List::FromJson(storedText);
    auto& entries = Slot<Kind>::Entries(list);
    // Stored entries keep their order, level and flags; defaults for absent kinds go to the end.
    // With kinds 0 and 2 stored and defaults 0, 1, 2 the list becomes 0, 2, 1. A stored equipped
    // entry therefore comes before an added default that is also marked equipped, and
    // FirstEquipped picks the stored one.
    for (const auto& defaultEntry : Slot<Kind>::Defaults()) {
        const Kind kind = Slot<Kind>::KindOf(defaultEntry);
        bool stored = false;
        for (const auto& entry : entries) {
            if (Slot<Kind>::KindOf(entry) == kind) {
                stored = true;
                break;
            }
        }
        if (!stored) entries.push_back(defaultEntry);
    }
    std::string completed = list.ToJson();
    // The comparison is on text, so a stored list that ToJson would write differently is saved
    // again even when no entry was added.
    if (completed != storedText) PlayerDataManager::SetValue(Slot<Kind>::key, std::move(completed));
}

template <class Kind>
typename Slot<Kind>::List ReadCompleted() {
    // Completing must come before decoding, so that the caller also gets the entries just added.
    CompleteStored<Kind>();
    return DecodeStored<Kind>();
}

// Links an enum value to its table row by name: ToString(kind) must equal the row's Name exactly,
// so renaming just one side breaks the link and gives -1. With duplicate names the first row wins.
template <class Kind>
int32_t ArmoryIdOf(Kind kind) {
    const std::string name = ToString(kind);
    // Without this check a kind with no name would match a row whose Name is blank.
    if (name.empty()) return -1;
    for (const auto& row : DatabaseQueryManager::GetArmoryModels()) {
        if (row.Name == name) return row.Id;
    }
    return -1;
}

// The pointer refers into rows and holds only as long as that vector lives unchanged. Null means
// either that the kind has no armory id or that the table has no row for it.
template <class Row, class Kind>
const Row* LevelRowOf(const std::vector<Row>& rows, Kind kind) {
    const int32_t id = ArmoryIdOf(kind);
    if (id < 0) return nullptr;
    for (const auto& row : rows) {
        if (row.ArmoryId == id) return &row;
    }
    return nullptr;
}

// Level of the first stored entry of the kind, read without completing the list; -1 when the
// list has no such entry.
template <class Kind>
int32_t CurrentLevel(Kind kind) {
    // A missing entry's -1 needs no special case in the callers: LevelColumn and the cost lookup
    // both answer it with -1.
    auto list = DecodeStored<Kind>();
    for (const auto& entry : Slot<Kind>::Entries(list)) {
        if (Slot<Kind>::KindOf(entry) == kind) return entry.Level;
    }
    return -1;
}

// Picks the row by kind and its column by the stored level: at level 3 the answer is Level3. The
// result is -1 when the row or the stored entry is absent.
template <class Kind>
int32_t DamageOf(Kind kind) {
    const auto* row = LevelRowOf(DatabaseQueryManager::GetArmoryDamageModels(), kind);
    return row ? ArmoryDatabaseManager::GetArmoryDamage(*row, CurrentLevel(kind)) : -1;
}

template <class Kind>
int32_t AmmoOf(Kind kind) {
    const auto* row = LevelRowOf(DatabaseQueryManager::GetArmoryAmmoModels(), kind);
    return row ? ArmoryDatabaseManager::GetArmoryAmmo(*row, CurrentLevel(kind)) : -1;
}

// Gives the price of the next level, so an entry already at level 5 yields -1.
template <class Kind>
int32_t UpgradeCostOf(Kind kind) {
    const auto* row = LevelRowOf(DatabaseQueryManager::GetArmoryCostModels(), kind);
    return row ? ArmoryDatabaseManager::GetArmoryCost(*row, CurrentLevel(kind)) : -1;
}

// Gear has one price, held in the Level2 column of its cost row, and the stored list is not
// consulted. A missing row gives -1.
template <class Kind>
int32_t GearCostOf(Kind kind) {
    const auto* row = LevelRowOf(DatabaseQueryManager::GetArmoryCostModels(), kind);
    return row ? row->Level2 : -1;
}

template <class Kind>
int32_t GearLifeOf(Kind kind) {
    // Gear uses the same table as weapon damage; for gear, Level1 of the row is the life bonus.
    const auto* row = LevelRowOf(DatabaseQueryManager::GetArmoryDamageModels(), kind);
    if (!row) {
        engine::Log::warning(std::string("No life bonus row for ") + ToString(kind) + "; it adds no lives");
        // Zero rather than -1, so that a caller adding up bonuses does not lose a life over a
        // missing row.
        return 0;
    }
    return row->Level1;
}

// Columns run from 1 to 5; any other number gives -1, which is how a missing level passes through
// to the caller.
int32_t LevelColumn(const BaseArmoryLevelModel& row, int32_t column) {
    switch (column) {
        case 1: return row.Level1;
        case 2: return row.Level2;
        case 3: return row.Level3;
        case 4: return row.Level4;
        case 5: return row.Level5;
        default: return -1;
    }
}

template <class Entry>
const Entry* FirstEquipped(const std::vector<Entry>& entries) {
    // The first match wins when several entries are marked equipped; an empty list, or one with
    // none equipped, gives null.
    for (const auto& entry : entries) {
        if (entry.IsEquipped) return &entry;
    }
    return nullptr;
}

// kindField names the member that holds the kind, which lets one function fill both the weapon and
// the grenade model. The result follows the order of kinds.
template <class Model, class Kind, std::size_t N>
std::vector<Model> LevelledDefaults(const std::array<Kind, N>& kinds, Kind Model::*kindField) {
    std::vector<Model> models;
    for (Kind kind : kinds) {
        Model model;
        // The kind with value 0 is the starting item: for values 0, 1 and 2 all begin at level 1,
        // but just 0 is unlocked and equipped. Renumbering an enum therefore moves its starting
        // item.
        const bool isDefault = static_cast<int32_t>(kind) == 0;
        model.*kindField = kind;
        model.Level = 1;
        model.IsUnlocked = isDefault;
        model.IsEquipped = isDefault;
        models.push_back(model);
    }
    return models;
}

template <class Model, class Kind, std::size_t N>
std::vector<Model> GearDefaults(const std::array<Kind, N>& kinds, Kind Model::*kindField) {
    std::vector<Model> models;
    for (Kind kind : kinds) {
        Model model;
        const bool isDefault = static_cast<int32_t>(kind) == 0;
        model.*kindField = kind;
        // Unlike the levelled kinds, gear starts unlocked throughout; IsSold and IsEquipped are
        // what set the piece with value 0 apart.
        model.IsUnlocked = true;
        model.IsEquipped = isDefault;
        model.IsSold = isDefault;
        models.push_back(model);
    }
    return models;
}

}  // namespace

int32_t ArmoryDatabaseManager::GetArmoryId(EnumWeapon kind) { return ArmoryIdOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryId(EnumGrenade kind) { return ArmoryIdOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryId(EnumHead kind) { return ArmoryIdOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryId(EnumBody kind) { return ArmoryIdOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryId(EnumArms kind) { return ArmoryIdOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryId(EnumFeet kind) { return ArmoryIdOf(kind); }

int32_t ArmoryDatabaseManager::GetArmoryDamage(EnumWeapon kind) { return DamageOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryDamage(EnumGrenade kind) { return DamageOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryAmmo(EnumWeapon kind) { return AmmoOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryAmmo(EnumGrenade kind) { return AmmoOf(kind); }

int32_t ArmoryDatabaseManager::GetArmoryCost(EnumWeapon kind) { return UpgradeCostOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryCost(EnumGrenade kind) { return UpgradeCostOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryCost(EnumHead kind) { return GearCostOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryCost(EnumBody kind) { return GearCostOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryCost(EnumArms kind) { return GearCostOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryCost(EnumFeet kind) { return GearCostOf(kind); }

int32_t ArmoryDatabaseManager::GetArmoryLife(EnumHead kind) { return GearLifeOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryLife(EnumBody kind) { return GearLifeOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryLife(EnumArms kind) { return GearLifeOf(kind); }
int32_t ArmoryDatabaseManager::GetArmoryLife(EnumFeet kind) { return GearLifeOf(kind); }

int32_t ArmoryDatabaseManager::GetArmoryDamage(const ArmoryDamageModel& row, int32_t level) {
    return LevelColumn(row, level);
}

int32_t ArmoryDatabaseManager::GetArmoryAmmo(const ArmoryAmmoModel& row, int32_t level) {
    return LevelColumn(row, level);
}

int32_t ArmoryDatabaseManager::GetArmoryCost(const ArmoryCostModel& row, int32_t level) {
    // The price of moving up from a level sits in the next column, so 1 reads Level2 and 4 reads
    // Level5. Without the lower bound, level 0 would return Level1 as a price.
    if (level < 1 || level > 4) return -1;
    return LevelColumn(row, level + 1);
}

// These getters can write: a list lacking default entries is completed and saved before it is
// returned.
ArmoryWeaponListModel ArmoryDatabaseManager::GetArmoryWeaponList() { return ReadCompleted<EnumWeapon>(); }
ArmoryGrenadeListModel ArmoryDatabaseManager::GetArmoryGrenadeList() { return ReadCompleted<EnumGrenade>(); }
ArmoryHeadListModel ArmoryDatabaseManager::GetArmoryHeadList() { return ReadCompleted<EnumHead>(); }
ArmoryBodyListModel ArmoryDatabaseManager::GetArmoryBodyList() { return ReadCompleted<EnumBody>(); }
ArmoryArmsListModel ArmoryDatabaseManager::GetArmoryArmsList() { return ReadCompleted<EnumArms>(); }
ArmoryFeetListModel ArmoryDatabaseManager::GetArmoryFeetList() { return ReadCompleted<EnumFeet>(); }

void ArmoryDatabaseManager::UpdatedArmoryWeaponList() { CompleteStored<EnumWeapon>(); }
void ArmoryDatabaseManager::UpdatedArmoryGrenadeList() { CompleteStored<EnumGrenade>(); }
void ArmoryDatabaseManager::UpdatedArmoryHeadList() { CompleteStored<EnumHead>(); }
void ArmoryDatabaseManager::UpdatedArmoryBodyList() { CompleteStored<EnumBody>(); }
void ArmoryDatabaseManager::UpdatedArmoryArmsList() { CompleteStored<EnumArms>(); }
void ArmoryDatabaseManager::UpdatedArmoryFeetList() { CompleteStored<EnumFeet>(); }

// Holds one entry for each element of EnumWeaponValues, built anew on each call without looking at
// the store.
std::vector<ArmoryWeaponModel> ArmoryDatabaseManager::DefaultArmoryWeaponModels() {
    return LevelledDefaults(EnumWeaponValues, &ArmoryWeaponModel::EnumWeapon);
}
std::vector<ArmoryGrenadeModel> ArmoryDatabaseManager::DefaultArmoryGrenadeModels() {
    return LevelledDefaults(EnumGrenadeValues, &ArmoryGrenadeModel::EnumGrenade);
}
std::vector<ArmoryHeadModel> ArmoryDatabaseManager::DefaultArmoryHeadModels() {
    return GearDefaults(EnumHeadValues, &ArmoryHeadModel::EnumHead);
}
std::vector<ArmoryBodyModel> ArmoryDatabaseManager::DefaultArmoryBodyModels() {
    return GearDefaults(EnumBodyValues, &ArmoryBodyModel::EnumBody);
}
std::vector<ArmoryArmsModel> ArmoryDatabaseManager::DefaultArmoryArmsModels() {
    return GearDefaults(EnumArmsValues, &ArmoryArmsModel::EnumArms);
}
std::vector<ArmoryFeetModel> ArmoryDatabaseManager::DefaultArmoryFeetModels() {
    return GearDefaults(EnumFeetValues, &ArmoryFeetModel::EnumFeet);
}

// The result points into the list passed in, so keep that list in a variable: with
// FindEquipped(GetArmoryWeaponList()) the pointer dangles once the statement ends.
const ArmoryWeaponModel* ArmoryDatabaseManager::FindEquipped(const ArmoryWeaponListModel& list) {
    return FirstEquipped(list.ArmoryWeaponModels);
}
const ArmoryGrenadeModel* ArmoryDatabaseManager::FindEquipped(const ArmoryGrenadeListModel& list) {
    return FirstEquipped(list.ArmoryGrenadeModels);
}
const ArmoryHeadModel* ArmoryDatabaseManager::FindEquipped(const ArmoryHeadListModel& list) {
    return FirstEquipped(list.ArmoryHeadModels);
}
const ArmoryBodyModel* ArmoryDatabaseManager::FindEquipped(const ArmoryBodyListModel& list) {
    return FirstEquipped(list.ArmoryBodyModels);
}
const ArmoryArmsModel* ArmoryDatabaseManager::FindEquipped(const ArmoryArmsListModel& list) {
    return FirstEquipped(list.ArmoryArmsModels);
}
const ArmoryFeetModel* ArmoryDatabaseManager::FindEquipped(const ArmoryFeetListModel& list) {
    return FirstEquipped(list.ArmoryFeetModels);
}
