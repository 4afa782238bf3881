// The stage map fuzz target's corpus, replayed: every kept input is refused with a content
// error or is read, converted, built and placed whole; the "valid_" maps must be placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/stage_map_input.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLFIRE_TEST_SOURCE_DIR) / "tests/fuzz/stage_map_corpus")) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StageMapCorpus, EveryKeptInputIsRefusedCleanlyOrPlacedWhole) {
    const auto files = corpusFiles();
    ASSERT_FALSE(files.empty());
    int placed = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto outcome = stage_map_input::Run(readFile(file));
        EXPECT_NE(outcome.kind, stage_map_input::Outcome::Fault) << outcome.detail;
        if (file.filename().string().rfind("valid_", 0) == 0) {
            EXPECT_EQ(outcome.kind, stage_map_input::Outcome::Placed) << outcome.detail;
            ++placed;
        }
    }
    EXPECT_GT(placed, 0) << "the corpus keeps maps that must be placed";
}

}  // namespace
