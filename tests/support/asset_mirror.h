#pragma once
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

// A folder that reads as the packaged assets: each folder made anew and each file a link to
// the packaged one, so that a test can break single files without copying the rest.
class AssetMirror {
public:
    explicit AssetMirror(const std::string& prefix, const std::filesystem::path& packaged = QUILLFIRE_TEST_ASSETS_DIR)
        : folder_(prefix), packaged_(packaged) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(packaged_)) {
            const auto target = path() / std::filesystem::relative(entry.path(), packaged_);
            if (entry.is_directory()) {
                std::filesystem::create_directories(target);
            } else {
                std::filesystem::create_symlink(entry.path(), target);
            }
        }
    }

    const std::filesystem::path& path() const { return folder_.path(); }

    // The file at `relative` as a copy of its own, for the test to change.
    std::filesystem::path own(const std::string& relative) {
        const auto target = path() / relative;
        std::filesystem::remove(target);
        std::filesystem::copy_file(packaged_ / relative, target);
        return target;
    }
    void remove(const std::string& relative) { std::filesystem::remove(path() / relative); }

private:
    TempFolder folder_;
    std::filesystem::path packaged_;
};
