/*
 * Works out the data, config and assets folders: a path set by the caller wins over the
 * environment, and that over a default. The overrides share one state in which an empty string
 * means not set. Data and config folders are worked out and created on each call, while the assets
 * folder is kept once found.
 */
#include "engine/platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/application_info.h"

namespace engine {
namespace {
struct State {
    std::string data;
    std::string config;
    std::string assets;
};
State& state() {
    static State s;
    return s;
}

// Read on each use, so the folder follows the name the game gave the application.
std::string xdgDir(const char* variable, const char* homeFallback) {
    const std::string folder = "/" + ApplicationInfo::folderName();
    // A variable that is set but empty counts as unset. Without HOME the result is relative to the
    // working directory, such as ./.config followed by the folder name.
    if (const char* v = std::getenv(variable); v && *v) return std::string(v) + folder;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + homeFallback + folder;
}

std::string ensureDir(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}
}  // namespace

// A lone slash is kept so that the root stays a path: "a//" gives "a", and "//" gives "/".
std::string stripTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Paths::persistentDataPath() {
    return ensureDir(state().data.empty() ? xdgDir("XDG_DATA_HOME", "/.local/share") : state().data);
}

void Paths::setPersistentDataPath(const std::string& path) { state().data = stripTrailingSeparators(path); }

std::string Paths::configPath() {
    return ensureDir(state().config.empty() ? xdgDir("XDG_CONFIG_HOME", "/.config") : state().config);
}

void Paths::setConfigPath(const std::string& path) { state().config = stripTrailingSeparators(path); }

std::string Paths::assetsPath() {
    if (state().assets.empty()) {
        // The answer is stored, so a later change of the variable goes unseen until reset() or an
        // empty override.
        if (const char* v = std::getenv("QUILLFIRE_ASSETS"); v && *v) {
            state().assets = stripTrailingSeparators(v);
        } else {
            state().assets = QUILLFIRE_DEFAULT_ASSETS_DIR;
        }
    }
    return state().assets;
}

void Paths::setAssetsPath(const std::string& path) { state().assets = stripTrailingSeparators(path); }

std::string Paths::asset(const std::string& relative) { return assetsPath() + "/" + relative; }

void Paths::reset() { state() = State{}; }

}  // namespace engine
