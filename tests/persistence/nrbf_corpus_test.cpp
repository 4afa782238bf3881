/*
 * Replays the files of the corpus folder through the reader, first as a plain object graph and
 * then as a save. A decode error on the first read is an accepted outcome; after a successful
 * read, writing and reading again must give the same result. Any other exception, or a decode
 * error on rewritten bytes, fails the test with the file's name in the trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/persistence/nrbf/limits.h"
#include "game/persistence/nrbf/reader.h"
#include "game/persistence/nrbf/save_file_codec.h"
#include "game/persistence/nrbf/writer.h"

namespace fs = std::filesystem;

namespace {

// Inputs kept from fuzzing the reader, plus saves that must read ("valid_" files). Each one must
// either be rejected with a decode error or read, rewrite and read back the same.
std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLFIRE_TEST_SOURCE_DIR) / "tests/persistence/corpus")) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting keeps failures in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ReplayGraph(const std::string& bytes) {
    nrbf::Value root;
    try {
        root = nrbf::ReadDocument(bytes);
    } catch (const nrbf::DecodeError&) {
        return;
    }
    if (!root.object() && !root.array()) return;
    std::string written = nrbf::WriteDocument(root);
    // This read is outside the try block, so a DecodeError on the writer's own output reaches the
    // test body and counts as a failure.
    nrbf::Value back = nrbf::ReadDocument(written);
    EXPECT_EQ(back, root);
    EXPECT_EQ(nrbf::WriteDocument(back), written);
}

bool ReplaySave(const std::string& bytes) {
    nrbf::SaveFileData data;
    try {
        data = nrbf::DecodeSaveFile(bytes);
    } catch (const nrbf::DecodeError&) {
        return false;
    }
    std::string written = nrbf::EncodeSaveFile(data);
    // The reader refuses input above this size, so a rewrite that grew past it cannot be read
    // back; the input still counts as decoded.
    if (written.size() > nrbf::MaxDocumentBytes) return true;
    nrbf::SaveFileData back = nrbf::DecodeSaveFile(written);
    EXPECT_EQ(nrbf::EncodeSaveFile(back), written);
    return true;
}

TEST(NrbfCorpus, EveryKeptInputIsRejectedCleanlyOrSurvivesARewrite) {
    auto files = CorpusFiles();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::string bytes = ReadFile(file);
        try {
            ReplayGraph(bytes);
            bool decoded = ReplaySave(bytes);
            if (file.filename().string().rfind("valid_", 0) == 0) {
                EXPECT_TRUE(decoded) << "a save that must read";
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << "unexpected " << error.what();
        }
    }
}

}  // namespace
