#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <string_view>
#include <utility>
#include <vector>

#include "game/persistence/armory_models.h"
#include "game/persistence/enum_player_details.h"
#include "game/persistence/player_data_model.h"

// All of the player's progress, as one list of key/text pairs kept in the save file.
//
// A key that was never written gets its default the first time it is read, and every change
// (a value set, a default filled in, a record adopted) rewrites the whole save file at once.
// When that write fails (a full or read-only disk) the change is kept in memory and play goes
// on: the call returns false, SaveLoadDataManager::LastWriteError() says why for as long as
// writes fail, and the next change writes the whole record again.
//
// Several keys that one player action changes together (a level and the gold it cost), in the
// order they are set.
using PlayerDataBatch = std::vector<std::pair<EnumPlayerDetails, std::string>>;

// Errors: std::logic_error when the store is used before Init; std::out_of_range for a key
// outside EnumPlayerDetails that has no entry; std::invalid_argument for text that is not of
// the key's kind (GetInt, GetBool, GetTime) and for JSON that SetPlayerDataJson refuses.
class PlayerDataManager {
public:
    // Loads the record from the save file or creates a new one, then UnlockItems(). A save whose
    // record fails the checks of an import is damaged: it is set aside and the backup loaded.
    static void Init();
    // Makes `record` the live record and stores the application version in it.
    static void LoadPlayerData(std::shared_ptr<PlayerDataModel> record);
    // Replaces the live record with a new empty one and saves it.
    static bool CreateNewPlayerData();

    static std::string GetValue(EnumPlayerDetails key);
    // Sets the key's text and saves; false when the save could not be written.
    static bool SetValue(EnumPlayerDetails key, std::string value);
    // Sets every key of the batch as SetValue would, in order, then saves once: the file holds
    // all of the changes or none of them, and the same bytes as the SetValue calls one by one
    // would leave. False when that one write failed (the changes stay in memory).
    static bool SetValues(const PlayerDataBatch& values);
    // Appends the key's default and saves.
    static bool SetDefaultValues(EnumPlayerDetails key);
    // The default text of a key; none for a value outside the enumeration.
    static std::optional<std::string> DefaultValue(EnumPlayerDetails key);

    // Typed access. Integers are decimal int32 texts, booleans "true"/"false" in any case,
    // times as described in player_data_time.h (empty: never).
    static int32_t GetInt(EnumPlayerDetails key);
    static void SetInt(EnumPlayerDetails key, int32_t value);
    static bool GetBool(EnumPlayerDetails key);
    static void SetBool(EnumPlayerDetails key, bool value);
    static std::optional<std::chrono::sys_seconds> GetTime(EnumPlayerDetails key);
    static void SetTime(EnumPlayerDetails key, std::chrono::sys_seconds time);

    // {"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"120"},...]} in list order, JSON-valued
    // items as escaped texts. This is the cloud copy's form.
    static std::string GetPlayerDataJson();
    // Adopts a record in that form and saves it. Nothing is adopted unless the JSON decodes, each
    // key 0 to 27 appears at most once, integer and boolean keys hold such texts and list keys
    // hold list JSON that decodes; otherwise the live record stays and std::invalid_argument
    // says why. Does not unlock items or update the application version.
    static bool SetPlayerDataJson(const std::string& jsonString);

    // Unlocks the weapons and grenades the reached World grants: 1 the machine gun; 2 also the
    // shotgun and Molotov; 3 also the grenade launcher and land mine.
    static void UnlockItems();
    static void UnlockItem(EnumWeapon enumWeapon);
    static void UnlockItem(EnumGrenade enumGrenade);

    // Where UnlockItem takes the complete weapon and grenade lists from: the armory catalogue
    // registers itself. Until it does, the stored lists are used as they are.
    class IArmoryLists {
    public:
        virtual ~IArmoryLists() = default;
        virtual ArmoryWeaponListModel GetArmoryWeaponList() = 0;
        virtual ArmoryGrenadeListModel GetArmoryGrenadeList() = 0;
    };
    static void SetArmoryLists(std::shared_ptr<IArmoryLists> lists);

    static bool IsInitialized();

    // The record as JSON (GetPlayerDataJson's form), and the checked decoding SetPlayerDataJson
    // uses; both work without a live record.
    static std::string EncodePlayerDataJson(const PlayerDataModel& record);
    static std::shared_ptr<PlayerDataModel> DecodePlayerDataJson(std::string_view jsonString);

    // Strict parsers: optional sign and decimal digits within int32; "true"/"false" in any case.
    static int32_t ParseInt(std::string_view text);
    static bool ParseBool(std::string_view text);

    // Forgets the live record (tests).
    static void ResetForTests();
};
