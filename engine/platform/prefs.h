#pragma once
#include <string>

namespace engine {

// Device key-value preferences, kept as a small JSON file in the config directory.
// Every change is written at once (atomically), so nothing is lost on a crash.
class Prefs {
public:
    static int getInt(const std::string& key, int fallback = 0);
    static float getFloat(const std::string& key, float fallback = 0.0f);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static bool hasKey(const std::string& key);

    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);

    static void deleteKey(const std::string& key);
    static void deleteAll();

    // Forgets the loaded values so the next access reads the file again.
    static void reload();
    static std::string filePath();
};

}  // namespace engine
