#pragma once
#include <string>

// Device-local settings in the platform's preference store. Booleans are kept as the integers
// 1 and 0; any non-zero integer reads as true. Loading an absent key returns the default and
// stores nothing.
class PrefsManager {
public:
    static void SaveInt(const std::string& key, int value);
    static int LoadInt(const std::string& key, int defaultValue);

    static void SaveFloat(const std::string& key, float value);
    static float LoadFloat(const std::string& key, float defaultValue);

    static void SaveString(const std::string& key, const std::string& value);
    static std::string LoadString(const std::string& key, const std::string& defaultValue);

    static void SaveBool(const std::string& key, bool value);
    static bool LoadBool(const std::string& key, bool defaultValue);

    // Deletes every key of the store.
    static void ClearPrefsData();
};
