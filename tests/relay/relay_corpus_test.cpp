// Inputs kept from fuzzing the relay's message decoder, plus messages that must read ("valid_"
// files). Each one must be refused with a reason, or read and write back to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "services/relay/relay_protocol.h"

namespace fs = std::filesystem;

TEST(RelayCorpus, EveryKeptInputIsRefusedWithAReasonOrWritesBackTheSame) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLFIRE_TEST_SOURCE_DIR) / "tests/relay/corpus")) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        const auto message = services::DecodeRelayMessage(bytes, &error);
        if (file.filename().string().rfind("valid_", 0) == 0) {
            EXPECT_TRUE(message) << error;
        }
        if (!message) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(services::EncodeRelayMessage(*message), bytes);
    }
}
