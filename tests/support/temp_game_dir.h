#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/paths.h"
#include "game/persistence/save_load_data_manager.h"
#include "support/temp_folder.h"

// A fresh folder under the system's temporary folder for one test's save and preferences,
// with the game's data and config paths pointed into it. The save file is named by appending
// to the data path ("<data>Quillfire.dat"), so it lands beside the data folder: it is removed
// with the folder, so that nothing is left behind in the temporary folder.
class TempGameDir {
public:
    enum class Layout {
        DataAndConfigFolders,  // "<root>/data" and "<root>/config"
        OneFolder,             // data and config both in "<root>"
    };

    explicit TempGameDir(const std::string& prefix, Layout layout = Layout::DataAndConfigFolders) : folder_(prefix) {
        if (layout == Layout::DataAndConfigFolders) {
            data_ = root() / "data";
            config_ = root() / "config";
            std::filesystem::create_directories(data_);
            std::filesystem::create_directories(config_);
        } else {
            data_ = root();
            config_ = root();
        }
        engine::Paths::setPersistentDataPath(data_.string());
        engine::Paths::setConfigPath(config_.string());
    }

    ~TempGameDir() {
        std::error_code ignored;
        const std::string save = data_.string() + SaveLoadDataManager::PlayerDataName;
        for (const char* suffix : {"", ".bak", ".tmp"}) std::filesystem::remove(save + suffix, ignored);
    }

    TempGameDir(const TempGameDir&) = delete;
    TempGameDir& operator=(const TempGameDir&) = delete;

    const std::filesystem::path& root() const { return folder_.path(); }
    const std::filesystem::path& dataDir() const { return data_; }
    const std::filesystem::path& configDir() const { return config_; }

private:
    TempFolder folder_;  // removed after the save files beside it
    std::filesystem::path data_;
    std::filesystem::path config_;
};
