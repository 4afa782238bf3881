#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fuzz/player_data_json_round_trip.h"

namespace fs = std::filesystem;

namespace {

// Texts kept for the player data JSON fuzz target. "valid_" files are records an import accepts,
// "bad_" files records it refuses; every file, whatever the reader, is refused cleanly or read,
// written and read back the same.
std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(QUILLFIRE_TEST_SOURCE_DIR) / "tests/persistence/player_data_json_corpus")) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Accepted(const std::string& text) {
    try {
        PlayerDataManager::DecodePlayerDataJson(text);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

TEST(PlayerDataJsonCorpus, EveryKeptTextIsRefusedCleanlyOrSurvivesARewrite) {
    auto files = CorpusFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const std::string text = ReadFile(file);
        try {
            EXPECT_EQ(player_data_json_round_trip::Everything(text), "");
            if (name.rfind("valid_", 0) == 0) EXPECT_TRUE(Accepted(text)) << "a record an import must take";
            if (name.rfind("bad_", 0) == 0) EXPECT_FALSE(Accepted(text)) << "a record an import must refuse";
        } catch (const std::exception& error) {
            ADD_FAILURE() << "unexpected " << error.what();
        }
    }
}

}  // namespace
