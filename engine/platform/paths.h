#pragma once
#include <string>

namespace engine {

// Where the game keeps its files. Paths are plain text without a trailing separator.
class Paths {
public:
    // Persistent data directory: $XDG_DATA_HOME/<folder> (or ~/.local/share/<folder>), the folder
    // named by ApplicationInfo::folderName(), unless overridden (--data-dir). Created on use.
    static std::string persistentDataPath();
    static void setPersistentDataPath(const std::string& path);

    // Device configuration directory (preferences): $XDG_CONFIG_HOME/<folder> (or
    // ~/.config/<folder>), unless overridden.
    static std::string configPath();
    static void setConfigPath(const std::string& path);

    // The packaged, read-only assets directory.
    static std::string assetsPath();
    static void setAssetsPath(const std::string& path);

    // assetsPath() + "/" + relative.
    static std::string asset(const std::string& relative);

    static void reset();
};

std::string stripTrailingSeparators(std::string path);

}  // namespace engine
