/*
 * Runs a shell script against the in-process backend over its loopback port and judges it by its
 * exit status and printed report. One ticket is made stale first by moving the test clock, so the
 * script can present an expired session without waiting.
 */
#include <stdio.h>

#include <string>

#include "tests/backend/backend_server_fixture.h"

namespace {
using namespace std::chrono_literals;

// The security check against a backend as the game embeds it (SQLite, in this process): every
// attempt of scripts/backend-attack.sh is refused.
class AttackScriptTest : public BackendServerTest {};

TEST_P(AttackScriptTest, NothingGetsThrough) {
    const std::string expired = logIn("dee").ticket;
    clock->Advance(25h);
    const std::string command = "QUILLFIRE_ATTACK_EXPIRED_TICKET=" + expired + " '" QUILLFIRE_TEST_SOURCE_DIR
                                "/scripts/backend-attack.sh' " + std::to_string(host->Port()) + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string output;
    char buffer[512];
    while (::fgets(buffer, sizeof buffer, out)) output += buffer;
    // Reading to end of output before pclose keeps the script from blocking on a full pipe; the
    // wait status is 0 only for a normal exit with code 0.
    const int status = ::pclose(out);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("attempts, 0 got through"), std::string::npos) << output;
    EXPECT_EQ(output.find("THROUGH"), std::string::npos) << output;
    EXPECT_NE(output.find("blocked  expired ticket (HTTP 401 ExpiredSessionTicket)"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(EmbeddedBackend, AttackScriptTest, ::testing::Values(StorageKind::Sqlite), StorageName);

}  // namespace
