/*
 * Checks the backend's HTTP interface end to end, from logins and sessions to player data, names,
 * social tokens, leaderboards and the calls that need no login. Each test gets its own server and
 * storage. A test logs in for a ticket, passes it to later calls, and moves the manual clock where
 * expiry or the time matters. Refusals are judged mainly by the error's name, since several of
 * them share one HTTP status.
 */
#include <string>
#include <vector>

#include "tests/backend/backend_server_fixture.h"

namespace {
using namespace std::chrono_literals;

TEST_P(BackendServerTest, ASocialLoginMakesTheAccountOnceAndASessionEachTime) {
    const Player first = logIn("ann");
    ASSERT_FALSE(first.playerId.empty());
    EXPECT_EQ(first.ticket.size(), 64u);
    // The second login must find the account the first one made and still give a new ticket; "bo"
    // then shows that another user gets another account.
    const Player second = logIn("ann");
    EXPECT_EQ(second.playerId, first.playerId);
    EXPECT_NE(second.ticket, first.ticket);
    EXPECT_NE(logIn("bo").playerId, first.playerId);

    // Without leave to make one, a login with no account is refused by name.
    const std::string token = post("/social/v1/login", {{"user", "cy"}}).body["accessToken"];
    // The token is a good one, so the 404 can only come from the missing account and not from the
    // social login.
    const Answer refused = post("/v1/login/social", {{"accessToken", token}, {"createAccount", false}});
    EXPECT_EQ(refused.status, 404);
    EXPECT_EQ(refused.errorName(), "AccountNotFound");
    EXPECT_EQ(refused.body["error"]["code"], 1001);
    EXPECT_EQ(refused.body["error"]["message"], "account not found");
}

TEST_P(BackendServerTest, DeviceLoginsKeepTheirAccountAndNeedAnIdentifier) {
    // The same identifier sent twice leads to one account, reported as new only the first time.
    const Answer first = post("/v1/login/device", {{"deviceId", "device-0123456789"}});
    const Answer second = post("/v1/login/device", {{"deviceId", "device-0123456789"}});
    EXPECT_EQ(first.status, 200);
    EXPECT_TRUE(first.body["newlyCreated"].get<bool>());
    EXPECT_FALSE(second.body["newlyCreated"].get<bool>());
    EXPECT_EQ(first.body["playerId"], second.body["playerId"]);
    EXPECT_EQ(post("/v1/login/device", {{"deviceId", "short"}}).errorName(), "InvalidRequest");
}

TEST_P(BackendServerTest, EveryPlayerCallNeedsALiveSessionTicket) {
    const Player ann = logIn("ann");
    struct Case {
        const char* what;
        std::string ticket;
        const char* error;
    };
    // The forged ticket has the full 64 characters and the last case differs from a live ticket in
    // its first digit alone, so neither a check of the length nor a partial match would be enough
    // to refuse them. Swapping '0' for '1' and anything else for '0' makes sure the digit really
    // changes.
    const std::vector<Case> cases{
        {"missing", "", "InvalidSessionTicket"},
        {"not a ticket", "'; DROP TABLE sessions; --", "InvalidSessionTicket"},
        {"forged", std::string(64, 'a'), "InvalidSessionTicket"},
        {"changed by one digit", std::string(ann.ticket).replace(0, 1, ann.ticket[0] == '0' ? "1" : "0"),
         "InvalidSessionTicket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = send("GET", "/v1/player/data", "", c.ticket);
        EXPECT_EQ(answer.status, 401);
        EXPECT_EQ(answer.errorName(), c.error);
    }
    // The real ticket still works after the refusals, so the cases above failed for their ticket
    // and not for the path.
    EXPECT_EQ(send("GET", "/v1/player/data", "", ann.ticket).status, 200);

    // The limit is inclusive: at exactly 24 hours the ticket is already refused. The order of the
    // next two calls matters, because only the first refusal names the expiry.
    clock->Advance(24h);
    EXPECT_EQ(send("GET", "/v1/player/data", "", ann.ticket).errorName(), "ExpiredSessionTicket");
    // An expired session is gone for good.
    EXPECT_EQ(send("GET", "/v1/player/data", "", ann.ticket).errorName(), "InvalidSessionTicket");
}

TEST_P(BackendServerTest, LogoutEndsTheSession) {
    const Player ann = logIn("ann");
    EXPECT_EQ(post("/v1/logout", Json::object(), ann.ticket).status, 200);
    // A ticket ended by logout gets the same answer as one that was never issued, unlike an
    // expired one.
    EXPECT_EQ(send("GET", "/v1/player/profile", "", ann.ticket).errorName(), "InvalidSessionTicket");
}

TEST_P(BackendServerTest, ASessionReadsAndWritesOnlyItsOwnPlayer) {
    const Player ann = logIn("ann"), bo = logIn("bo");
    ASSERT_EQ(post("/v1/player/data", {{"data", {{"PlayerData", "ann's"}}}}, ann.ticket).status, 200);
    ASSERT_EQ(post("/v1/player/data", {{"data", {{"PlayerData", "bo's"}}}}, bo.ticket).status, 200);

    // Naming one's own player is allowed, so the 403 below is about whose id it is and not about
    // the parameter being there.
    const Answer own = send("GET", "/v1/player/data?playerId=" + ann.playerId, "", ann.ticket);
    EXPECT_EQ(own.body["data"]["PlayerData"]["value"], "ann's");
    EXPECT_EQ(send("GET", "/v1/player/data", "", bo.ticket).body["data"]["PlayerData"]["value"], "bo's");

    const Answer other = send("GET", "/v1/player/data?playerId=" + bo.playerId, "", ann.ticket);
    EXPECT_EQ(other.status, 403);
    EXPECT_EQ(other.errorName(), "NotAuthorizedForPlayer");
    const Answer write = post("/v1/player/data", {{"playerId", bo.playerId}, {"data", {{"PlayerData", "x"}}}}, ann.ticket);
    EXPECT_EQ(write.errorName(), "NotAuthorizedForPlayer");
    // Read back with the owner's ticket, because an error answer alone would not prove that
    // nothing was written.
    EXPECT_EQ(send("GET", "/v1/player/data", "", bo.ticket).body["data"]["PlayerData"]["value"], "bo's");
}

TEST_P(BackendServerTest, UserDataIsBounded) {
    const Player ann = logIn("ann");
    struct Case {
        const char* what;
        Json data;
        int status;
        const char* error;
    };
    // The first two cases stand on either side of the limit: a value of 65,536 bytes is kept and
    // one of 65,537 is refused.
    const std::vector<Case> cases{
        {"64 KiB value", {{"PlayerData", std::string(64 * 1024, 'x')}}, 200, ""},
        {"one byte more", {{"PlayerData", std::string(64 * 1024 + 1, 'x')}}, 400, "InvalidUserData"},
        {"no keys", Json::object(), 400, "InvalidUserData"},
        {"value not text", {{"PlayerData", 5}}, 400, "InvalidUserData"},
        {"key with a space", {{"Player Data", "x"}}, 400, "InvalidUserData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = post("/v1/player/data", {{"data", c.data}}, ann.ticket);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.errorName(), c.error);
    }
    // These 204,800 opening braces are not valid JSON either, so a 413 instead of a 400 shows that
    // the size is judged before the content.
    const Answer huge = send("POST", "/v1/player/data", std::string(200 * 1024, '{'), ann.ticket);
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(huge.errorName(), "RequestTooLarge");
}

TEST_P(BackendServerTest, MalformedRequestsGetANamedErrorAndTheServerGoesOn) {
    // The bodies go wrong at different depths: text that is not JSON, an array where an object
    // belongs, then single fields of the wrong type, the last one nested inside "statistics".
    const std::vector<std::pair<std::string, std::string>> bodies{
        {"/v1/login/social", "{not json"},
        {"/v1/login/social", "[1,2,3]"},
        {"/v1/login/social", R"({"accessToken": 12})"},
        {"/v1/login/device", R"({"deviceId": "device-0123456789", "createAccount": "yes"})"},
        {"/social/v1/login", R"({"user": null})"},
        {"/v1/player/statistics", R"({"statistics": {"EnemyKills": "many"}})"},
    };
    // The statistics path needs a session; without a ticket that case would stop at the session
    // check and its body would go untested.
    const Player ann = logIn("ann");
    for (const auto& [path, body] : bodies) {
        SCOPED_TRACE(path + " " + body);
        const Answer answer = send("POST", path, body, ann.ticket);
        EXPECT_EQ(answer.status, 400);
        EXPECT_FALSE(answer.errorName().empty());
    }
    EXPECT_EQ(send("GET", "/v1/nothing-here").errorName(), "NotFound");
    // Asked last, to show that the same server still answers after all the bad requests.
    EXPECT_EQ(send("GET", "/v1/health").status, 200);
}

TEST_P(BackendServerTest, DisplayNamesHaveThreeToTwentyFivePrintableCharacters) {
    const Player ann = logIn("ann");
    struct Case {
        std::string name;
        bool accepted;
    };
    // The bounds are tried from both sides: "Ann" has 3 characters and "Al" 2, "Twenty Five
    // Characters Ok" has 25 and "Twenty Six Characters Long" 26. The name with accents is 10 bytes
    // but 8 characters.
    const std::vector<Case> cases{
        {"Ann", true},
        {"Twenty Five Characters Ok", true},
        {"\xc3\x89l\xc3\xa9onore", true},  // letters beyond ASCII count once each
        {"", false},
        {"Al", false},
        {"Twenty Six Characters Long", false},
        {" Ann", false},
        {"Ann\n", false},
        {"An\x01n", false},
        {"\xff\xfe\xfd", false},
        {std::string(10000, 'n'), false},
    };
    for (const Case& c : cases) {
        // Cut to 30 bytes so that the name of 10,000 letters does not flood a failure message.
        SCOPED_TRACE(c.name.substr(0, 30));
        std::string body;
        // dump() throws on text that is not UTF-8, here the \xff\xfe\xfd case. The other names do
        // need dump(), which escapes the newline and the control character so that they arrive as
        // valid JSON.
        try {
            body = Json{{"displayName", c.name}}.dump();
        } catch (const Json::exception&) {
            body = "{\"displayName\":\"" + c.name + "\"}";  // bytes that are no text go as they are
        }
        const Answer answer = send("POST", "/v1/player/display-name", body, ann.ticket);
        if (c.accepted) {
            EXPECT_EQ(answer.body.value("displayName", ""), c.name);
            // The second read goes through the profile, so the name must have been stored
            // unchanged and not just echoed.
            EXPECT_EQ(send("GET", "/v1/player/profile", "", ann.ticket).body["displayName"], c.name);
        } else {
            // Either name will do, because bytes that are not UTF-8 may already be refused as a
            // malformed request.
            EXPECT_TRUE(answer.errorName() == "InvalidDisplayName" || answer.errorName() == "InvalidRequest")
                << answer.body.dump();
        }
    }
}

TEST_P(BackendServerTest, SocialTokensExpireAndEndAtLogOut) {
    const Answer login = post("/social/v1/login", {{"user", "ann"}});
    const std::string token = login.body["accessToken"];
    EXPECT_EQ(send("GET", "/social/v1/me", "", "", token).body["userId"], "ann");
    EXPECT_EQ(post("/social/v1/login", {{"user", "nobody"}}).errorName(), "UnknownTestUser");
    EXPECT_EQ(post("/v1/login/social", {{"accessToken", "forged"}}).errorName(), "InvalidSocialToken");

    EXPECT_EQ(send("POST", "/social/v1/share", R"({"link":"https://quillfire.example"})", "", token).status, 200);
    EXPECT_EQ(send("POST", "/social/v1/app-request", R"({"message":"Join me","to":["bo"]})", "", token).status, 200);
    EXPECT_EQ(send("POST", "/social/v1/app-request", R"({"message":"Join me","to":["nobody"]})", "", token).errorName(),
              "UnknownTestUser");

    // Exactly seven days after its issue the token has expired, though it served the three calls
    // above while the clock stood still.
    clock->Advance(24h * 7);
    EXPECT_EQ(post("/v1/login/social", {{"accessToken", token}}).errorName(), "ExpiredSocialToken");

    // The logout half needs a fresh token: the first one is past its time, and this one must be
    // refused as invalid, not as expired.
    const std::string fresh = post("/social/v1/login", {{"user", "ann"}}).body["accessToken"];
    EXPECT_EQ(send("POST", "/social/v1/logout", "{}", "", fresh).status, 200);
    EXPECT_EQ(post("/v1/login/social", {{"accessToken", fresh}}).errorName(), "InvalidSocialToken");
}

TEST_P(BackendServerTest, StatisticsFeedTheLeaderboards) {
    const Player ann = logIn("ann"), bo = logIn("bo");
    post("/v1/player/display-name", {{"displayName", "Ann"}}, ann.ticket);
    post("/v1/player/statistics", {{"statistics", {{"EnemyKills", 12}}}}, ann.ticket);
    post("/v1/player/statistics", {{"statistics", {{"EnemyKills", 30}}}}, bo.ticket);
    const Answer board = send("GET", "/v1/leaderboard?statistic=EnemyKills&start=0&max=10", "", ann.ticket);
    ASSERT_EQ(board.body["rows"].size(), 2u);
    // The highest value comes first: 30 stands before 12, although 12 was reported earlier.
    EXPECT_EQ(board.body["rows"][0]["playerId"], bo.playerId);
    EXPECT_EQ(board.body["rows"][1]["displayName"], "Ann");
    // A page that is too large is refused, not cut down to the limit.
    EXPECT_EQ(send("GET", "/v1/leaderboard?statistic=EnemyKills&max=500", "", ann.ticket).errorName(), "InvalidRequest");
    EXPECT_EQ(send("GET", "/v1/player/statistics", "", bo.ticket).body["statistics"]["EnemyKills"], 30);
}

TEST_P(BackendServerTest, OnlyTheThreeStatisticsWithInt32ValuesAreKept) {
    const Player ann = logIn("ann");
    const struct {
        const char* name;
        Json statistics;
        const char* error;  // "" when accepted
    } cases[] = {
        {"kills", {{"EnemyKills", 3}}, ""},
        {"all three", {{"EnemyKills", 1}, {"Rescues", 2}, {"Coins", 2147483647}}, ""},
        {"zero", {{"Coins", 0}}, ""},
        {"another name", {{"Deaths", 1}}, "InvalidStatistic"},
        {"negative", {{"Coins", -1}}, "InvalidStatistic"},
        {"above int32", {{"Coins", 2147483648LL}}, "InvalidStatistic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = post("/v1/player/statistics", {{"statistics", c.statistics}}, ann.ticket);
        EXPECT_EQ(answer.errorName(), c.error);
    }
    // Reading a board checks the statistic's name just as writing does.
    EXPECT_EQ(send("GET", "/v1/leaderboard?statistic=Deaths", "", ann.ticket).errorName(), "InvalidStatistic");
}

TEST_P(BackendServerTest, CoinsKeepTheLatestValueAndTiesGoToWhoReachedItFirst) {
    const Player ann = logIn("ann"), bo = logIn("bo");
    post("/v1/player/statistics", {{"statistics", {{"Coins", 900}}}}, ann.ticket);
    post("/v1/player/statistics", {{"statistics", {{"Coins", 500}}}}, bo.ticket);
    // Ann comes down to 500 after Bo has reached it, so Bo ranks first. Bo's repeat below must not
    // count as reaching it anew, or Ann would lead. The test clock stands still throughout, so its
    // time cannot settle the tie.
    post("/v1/player/statistics", {{"statistics", {{"Coins", 500}}}}, ann.ticket);  // spent: falls
    post("/v1/player/statistics", {{"statistics", {{"Coins", 500}}}}, bo.ticket);   // unchanged
    const Answer board = send("GET", "/v1/leaderboard?statistic=Coins", "", ann.ticket);
    ASSERT_EQ(board.body["rows"].size(), 2u);
    EXPECT_EQ(board.body["rows"][0]["playerId"], bo.playerId);
    // The board shows 500 and not the earlier 900: the latest value counts, not the best one.
    EXPECT_EQ(board.body["rows"][1]["value"], 500);
}

TEST_P(BackendServerTest, TitleDataAndTheTimeNeedNoLogin) {
    // Set directly on the backend object, not over HTTP; the reads that follow carry no ticket.
    host->Backend().SetTitleData("Version", "1.2.0");
    EXPECT_EQ(send("GET", "/v1/title-data").body["data"]["Version"], "1.2.0");
    EXPECT_EQ(send("GET", "/v1/time").body["time"], "2025-06-15T15:06:40Z");
    // 15:06:40 plus 90 seconds is 15:08:10; matching to the second shows that the answer follows
    // the test's clock, not the machine's.
    clock->Advance(90s);
    EXPECT_EQ(send("GET", "/v1/time").body["time"], "2025-06-15T15:08:10Z");
}

// Runs each test above once per storage. A class derived from BackendServerTest needs an
// instantiation of its own for its tests to run.
INSTANTIATE_TEST_SUITE_P(BothStorages, BackendServerTest, ::testing::Values(StorageKind::Sqlite, StorageKind::Postgres),
                         StorageName);

}  // namespace
