#pragma once
#include <string>

/// The online copy of the player data, from the settings tab: the confirmed save that writes
/// the whole player data JSON under "PlayerData", and the confirmed load that replaces the
/// local data with it and restarts at the title. Each ignores a press while its request is
/// under way, and changes nothing on any failure.
class OnlinePlayerData {
public:
    static constexpr const char* SaveQuestion = "Are you sure you want to override online data?";
    static constexpr const char* LoadQuestion = "Are you sure you want to override current data?";
    static constexpr const char* NotMatchingOnline =
        "Current player data not matching data online, Be sure to login to your correct account";
    static constexpr const char* Saved = "Successfully saved player data";
    static constexpr const char* Loaded = "Successfully loaded player data";
    static constexpr const char* NoDataOnline = "Player has no data online";
    static constexpr const char* UnreadableOnline = "The online player data cannot be read; nothing was changed";
    static constexpr const char* OtherAccountOnline =
        "The online player data belongs to another account; nothing was changed";
    static constexpr const char* SaveFlow = "OnlineSave";
    static constexpr const char* LoadFlow = "OnlineLoad";

    /// Asks SaveQuestion; Yes runs the account check and SaveData.
    static void Save();
    /// The account check against PlayerId, then the upload.
    static void SaveConfirmed();
    /// Writes the player data JSON to the backend under "PlayerData".
    static void SaveData();

    /// Asks LoadQuestion; Yes runs LoadConfirmed.
    static void Load();
    static void LoadConfirmed();
    /// Adopts downloaded player data JSON (checked first); its OK loads the title scene.
    static void AdoptOnlineData(const std::string& json);
    /// Reloads the title scene, from which every screen starts again with the loaded data.
    static void OnSuccessfulLoadData();
};
