/*
 * Keeps the one live player record of the process and saves it after every change. Init loads a
 * checked save or starts an empty record, and must come before values are read or set. Values are
 * stored as text under a key; the typed getters parse that text and the typed setters format it,
 * all passing through GetValue and SetValue. A missing entry is created from its default when
 * first read, so reading can also write and save. Unlocking reads the current world and marks
 * armory entries in the lists kept as JSON text in the same record.
 */
#include "game/persistence/player_data_manager.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/platform/application_info.h"
#include "engine/platform/log.h"
#include "game/persistence/json_record.h"
#include "game/persistence/player_data_checks.h"
#include "game/persistence/player_data_time.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/persistence/stage_star_models.h"

namespace {

std::string KeyName(EnumPlayerDetails key) { return PlayerDataKeyName(key); }

// Null until a record is installed. The reference lets callers replace the pointer itself, and
// IsInitialized tests nothing else.
std::shared_ptr<PlayerDataModel>& Live() {
    static std::shared_ptr<PlayerDataModel> live;
    return live;
}

const std::shared_ptr<PlayerDataModel>& RequireLive() {
    if (!Live()) throw std::logic_error("Player data used before PlayerDataManager::Init");
    return Live();
}

bool Save(const std::shared_ptr<PlayerDataModel>& record) {
    return SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, record);
}

PlayerDataDetailsModel* Find(PlayerDataModel& record, EnumPlayerDetails key) {
    for (auto& entry : record.PlayerDataDetails) {
        if (entry.EnumPlayerDetails == key) return &entry;
    }
    return nullptr;
}

// Replaces in place or appends, which keeps one entry per key and leaves the order of the others
// alone.
void Put(PlayerDataModel& record, EnumPlayerDetails key, std::string value) {
    if (auto* entry = Find(record, key)) {
        entry->Value = std::move(value);
    } else {
        record.PlayerDataDetails.push_back({key, std::move(value)});
    }
}

// Works on its own copy of the list, so the change reaches the record only through SetValue with
// the list's JSON. An entry already unlocked returns early and causes no save.
template <class List, class Kind, class Entries>
void Unlock(EnumPlayerDetails key, Kind kind, List list, Entries List::*entries) {
    auto& models = list.*entries;
    for (auto& model : models) {
        bool sameKind = false;
        // The branch for the other kind is discarded at compile time, so a weapon entry needs no
        // EnumGrenade member and the reverse.
        if constexpr (std::is_same_v<Kind, EnumWeapon>) sameKind = model.EnumWeapon == kind;
        if constexpr (std::is_same_v<Kind, EnumGrenade>) sameKind = model.EnumGrenade == kind;
        if (!sameKind) continue;
        if (model.IsUnlocked) return;
        model.IsUnlocked = true;
        PlayerDataManager::SetValue(key, list.ToJson());
        return;
    }
    engine::Log::warning(std::string("No armory entry to unlock for ") + ToString(kind));
}
}  // namespace

void PlayerDataManager::Init() {
    // A save holding values the game cannot use is damaged, as an import of them would be refused.
    auto record = SaveLoadDataManager::LoadCheckedObject(EnumSaveLoadData::GameData, CheckPlayerDataRecord);
    if (record) {
        LoadPlayerData(std::move(record));
    } else {
        CreateNewPlayerData();
    }
    // Has to follow both branches, since it reads World from the live record. On a new record that
    // read creates the default of 1.
    UnlockItems();
}

void PlayerDataManager::LoadPlayerData(std::shared_ptr<PlayerDataModel> record) {
    if (!record) throw std::invalid_argument("LoadPlayerData needs a player data record");
    engine::Log::info("Loading Player Data");
    // Installed before SetValue, which works on the live record. That call also saves, so loading
    // writes the current version back.
    Live() = std::move(record);
    SetValue(EnumPlayerDetails::AppVersion, engine::ApplicationInfo::version());
}

bool PlayerDataManager::CreateNewPlayerData() {
    engine::Log::info("Creating New Player Data");
    // Starts without entries; GetValue fills them in as they are asked for.
    Live() = std::make_shared<PlayerDataModel>();
    return Save(Live());
}

// On an empty record, asking for LivesCount appends "3", saves, and returns "3". A key with
// neither an entry nor a default leaves through the exception in SetDefaultValues, so the second
// Find has an entry to return.
std::string PlayerDataManager::GetValue(EnumPlayerDetails key) {
    const auto& record = RequireLive();
    if (!Find(*record, key)) SetDefaultValues(key);
    return Find(*record, key)->Value;
}

// The result tells whether the save succeeded; the live record holds the new value either way.
bool PlayerDataManager::SetValue(EnumPlayerDetails key, std::string value) {
    const auto& record = RequireLive();
    Put(*record, key, std::move(value));
    return Save(record);
}

// Puts the whole batch before saving once, where separate SetValue calls would save after each
// value.
bool PlayerDataManager::SetValues(const PlayerDataBatch& values) {
    const auto& record = RequireLive();
    for (const auto& [key, value] : values) Put(*record, key, value);
    return Save(record);
}

bool PlayerDataManager::SetDefaultValues(EnumPlayerDetails key) {
    const auto& record = RequireLive();
    auto value = DefaultValue(key);
    if (!value) throw std::out_of_range("Player data has no entry and no default for " + KeyName(key));
    // Appends without looking for an existing entry, so call it only for a key that has none, as
    // GetValue does. A second entry would be refused by CheckPlayerDataRecord at the next load.
    record->PlayerDataDetails.push_back({key, std::move(*value)});
    return Save(record);
}

std::optional<std::string> PlayerDataManager::DefaultValue(EnumPlayerDetails key) {
    if (!EnumPlayerDetailsFromInt(static_cast<int32_t>(key))) return std::nullopt;
    switch (key) {
        case EnumPlayerDetails::LivesCount: return "3";
        // Set apart from the other integers, whose default of "0" would fall below the lowest
        // World and Stage that the checks accept.
        case EnumPlayerDetails::World:
        case EnumPlayerDetails::Stage: return "1";
        case EnumPlayerDetails::PlusHealth:
        case EnumPlayerDetails::PlusDamage:
        case EnumPlayerDetails::PlusLife: return "10";
        case EnumPlayerDetails::HasRateGame: return "false";
        case EnumPlayerDetails::IsTutorial: return "true";
        case EnumPlayerDetails::AppVersion: return engine::ApplicationInfo::version();
        default: break;
    }
    using Kind = PlayerDataValueKind;
    // Keys without a value of their own above get one by kind: Gold, for instance, is an integer
    // and starts at "0", and an armory list starts as the JSON of a newly built model.
    switch (PlayerDataValueKindOf(key)) {
        case Kind::Integer: return "0";
        case Kind::WeaponList: return ArmoryWeaponListModel().ToJson();
        case Kind::GrenadeList: return ArmoryGrenadeListModel().ToJson();
        case Kind::HeadList: return ArmoryHeadListModel().ToJson();
        case Kind::BodyList: return ArmoryBodyListModel().ToJson();
        case Kind::ArmsList: return ArmoryArmsListModel().ToJson();
        case Kind::FeetList: return ArmoryFeetListModel().ToJson();
        case Kind::StageStarList: return StageStarListModel().ToJson();
        default: return "";
    }
}

int32_t PlayerDataManager::GetInt(EnumPlayerDetails key) {
    auto text = GetValue(key);
    try {
        return ParseInt(text);
    } catch (const std::invalid_argument& error) {
        // The parser knows only the text, so the key's name is added here.
        throw std::invalid_argument("Player data " + KeyName(key) + ": " + error.what());
    }
}

void PlayerDataManager::SetInt(EnumPlayerDetails key, int32_t value) { SetValue(key, std::to_string(value)); }

bool PlayerDataManager::GetBool(EnumPlayerDetails key) {
    auto text = GetValue(key);
    try {
        return ParseBool(text);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument("Player data " + KeyName(key) + ": " + error.what());
    }
}

void PlayerDataManager::SetBool(EnumPlayerDetails key, bool value) { SetValue(key, value ? "true" : "false"); }

std::optional<std::chrono::sys_seconds> PlayerDataManager::GetTime(EnumPlayerDetails key) {
    auto text = GetValue(key);
    // An empty text means no time is recorded and is kept apart from an unreadable one, which
    // throws.
    if (text.empty()) return std::nullopt;
    try {
        return ParsePlayerDataTime(text);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument("Player data " + KeyName(key) + ": " + error.what());
    }
}

void PlayerDataManager::SetTime(EnumPlayerDetails key, std::chrono::sys_seconds time) {
    SetValue(key, FormatPlayerDataTime(time));
}

std::string PlayerDataManager::GetPlayerDataJson() { return EncodePlayerDataJson(*RequireLive()); }

bool PlayerDataManager::SetPlayerDataJson(const std::string& jsonString) {
    // Decoding throws before the assignment happens, so a refused text leaves the live record as
    // it was.
    Live() = DecodePlayerDataJson(jsonString);
    return Save(Live());
}

// The steps add up: world 2 unlocks MachineGun, ShotGun and Molotov, and world 3 adds
// GrenadeLauncher and LandMine. Repeating the call is harmless, because Unlock leaves unlocked
// entries alone.
void PlayerDataManager::UnlockItems() {
    const int32_t world = GetInt(EnumPlayerDetails::World);
    if (world >= 1) UnlockItem(EnumWeapon::MachineGun);
    if (world >= 2) {
        UnlockItem(EnumWeapon::ShotGun);
        UnlockItem(EnumGrenade::Molotov);
    }
    if (world >= 3) {
        UnlockItem(EnumWeapon::GrenadeLauncher);
        UnlockItem(EnumGrenade::LandMine);
    }
}

namespace {
std::shared_ptr<PlayerDataManager::IArmoryLists>& ArmoryLists() {
    static std::shared_ptr<PlayerDataManager::IArmoryLists> lists;
    return lists;
}
}  // namespace

// Once set, these lists are the starting point for unlocking instead of the record's text; passing
// null goes back to the record.
void PlayerDataManager::SetArmoryLists(std::shared_ptr<IArmoryLists> lists) { ArmoryLists() = std::move(lists); }

void PlayerDataManager::UnlockItem(EnumWeapon enumWeapon) {
    // Whichever source supplies the list, the result is stored in the record, and the whole list
    // is written rather than the one changed entry.
    auto& lists = ArmoryLists();
    Unlock(EnumPlayerDetails::ArmoryWeapon, enumWeapon,
           lists ? lists->GetArmoryWeaponList() : ArmoryWeaponListModel::FromJson(GetValue(EnumPlayerDetails::ArmoryWeapon)),
           &ArmoryWeaponListModel::ArmoryWeaponModels);
}

void PlayerDataManager::UnlockItem(EnumGrenade enumGrenade) {
    auto& lists = ArmoryLists();
    Unlock(EnumPlayerDetails::ArmoryGrenade, enumGrenade,
           lists ? lists->GetArmoryGrenadeList() : ArmoryGrenadeListModel::FromJson(GetValue(EnumPlayerDetails::ArmoryGrenade)),
           &ArmoryGrenadeListModel::ArmoryGrenadeModels);
}

bool PlayerDataManager::IsInitialized() { return Live() != nullptr; }

// Drops only the live record; armory lists that were set stay in place.
void PlayerDataManager::ResetForTests() { Live().reset(); }
