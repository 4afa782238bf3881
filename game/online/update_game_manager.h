#pragma once
#include <optional>
#include <string>

/// The version check: after each login the title data's "Version" (the lowest version still
/// allowed to play) is compared with the application's version; an older application is
/// blocked by a dialog that cannot be closed and opens the store page on each OK.
class UpdateGameManager {
public:
    static constexpr const char* VersionKey = "Version";
    static constexpr const char* NeedUpdateMessage = "You need to update the game to continue playing";

    /// Reads the title data quietly; a failed read, no data or no "Version" do nothing, and an
    /// unreadable version is logged and does not block.
    static void CheckUpdate();
    /// Opens the store's page of this application.
    static void UpdateApp();
    static bool IsNeedUpdate() { return false; }

    /// Dot-separated whole numbers compared part by part, a missing part counting as 0
    /// ("1.10" is after "1.9", "1.2" equals "1.2.0"): negative, zero or positive. Nothing when
    /// either text is not of that form.
    static std::optional<int> CompareVersions(const std::string& installed, const std::string& minimum);
    /// The check on one pair of texts: shows the dialog when `installed` is older.
    static void CheckVersion(const std::string& installed, const std::string& minimum);
    /// The store page's address for this application.
    static std::string StoreUrl();
};
