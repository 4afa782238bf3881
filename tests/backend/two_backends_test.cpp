/*
 * Starts real backend processes and talks to them over HTTP, to check what two of them share and
 * what they cannot. One test puts both on a single Postgres database and carries a login from one
 * to the other; the other test makes two compete for one port. A port above zero from Port()
 * counts as a successful start, and zero as a refused one.
 */
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "tests/backend/backend_process.h"
#include "tests/backend/storage_fixture.h"

namespace {
using Json = nlohmann::json;

// A failed request gives a null Json, and a body that is not JSON gives a discarded value instead
// of an exception. The ticket header is left out when the ticket is empty, as in the login calls.
Json Post(int port, const std::string& path, const Json& body, const std::string& ticket = "") {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Session-Ticket", ticket);
    auto answer = client.Post(path.c_str(), headers, body.dump(), "application/json");
    return answer ? Json::parse(answer->body, nullptr, false) : Json();
}

Json Get(int port, const std::string& path, const std::string& ticket) {
    httplib::Client client("127.0.0.1", port);
    auto answer = client.Get(path.c_str(), httplib::Headers{{"X-Session-Ticket", ticket}});
    return answer ? Json::parse(answer->body, nullptr, false) : Json();
}

// Backend processes keep nothing of their own: behind a load balancer, a login at one and the
// calls that follow at another work on one database.
TEST(TwoBackendProcesses, ALoginAtOneIsASessionAtTheOtherOnOnePostgresDatabase) {
    const std::string server = TestPostgresServer();
    // Without a server the test skips only where that is allowed; elsewhere it fails, so a missing
    // setup cannot pass unnoticed.
    if (server.empty()) {
        if (PostgresMaySkip()) GTEST_SKIP() << "QUILLFIRE_TEST_POSTGRES is not set";
        FAIL() << "QUILLFIRE_TEST_POSTGRES is not set (scripts/test.sh sets it)";
    }
    // Declared before the processes, so it is destroyed after both of them.
    ThrowawayPostgresDatabase database(server);
    BackendProcess first({"--port", "0", "--postgres", database.Url()});
    BackendProcess second({"--port", "0", "--postgres", database.Url()});
    ASSERT_GT(first.Port(), 0) << first.FirstLine();
    ASSERT_GT(second.Port(), 0) << second.FirstLine();
    EXPECT_EQ(first.FirstLine().find("password"), std::string::npos);

    // Each step changes process: the first issues the social token, the second trades it for a
    // ticket, and the first then accepts that ticket.
    const std::string token = Post(first.Port(), "/social/v1/login", {{"user", "ann"}}).value("accessToken", "");
    const Json login = Post(second.Port(), "/v1/login/social", {{"accessToken", token}});
    const std::string ticket = login.value("sessionTicket", "");
    ASSERT_FALSE(ticket.empty()) << login.dump();

    EXPECT_EQ(Post(first.Port(), "/v1/player/data", {{"data", {{"PlayerData", "from one"}}}}, ticket), Json::object());
    EXPECT_EQ(Get(second.Port(), "/v1/player/data", ticket)["data"]["PlayerData"]["value"], "from one");
    EXPECT_EQ(Get(first.Port(), "/v1/player/profile", ticket)["playerId"], login["playerId"]);
}

TEST(BackendProgram, RefusesAPortThatAnotherBackendHolds) {
    TempFolder folder("quillfire_backend_port");
    BackendProcess first({"--port", "0", "--db", (folder.path() / "a.db").string()});
    ASSERT_GT(first.Port(), 0) << first.FirstLine();
    // The second process gets its own database file, so the port is the only thing the two compete
    // for.
    BackendProcess second({"--port", std::to_string(first.Port()), "--db", (folder.path() / "b.db").string()});
    EXPECT_EQ(second.Port(), 0) << second.FirstLine();
}

}  // namespace
