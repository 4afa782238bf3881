/*
 * Starts a backend host for each test and offers helpers that send one HTTP request and return its
 * status and parsed body. The base class opens the storage, SetUp hands it to the host, and the
 * host shares the test's clock, so Advance alone brings on expiry.
 */
#pragma once
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "services/backend/backend_host.h"
#include "services/backend/backend_service.h"
#include "services/common/clock.h"
#include "tests/backend/storage_fixture.h"

// A backend on a free loopback port over the test's storage, with a clock that moves only when
// the test says so; requests go through a real HTTP client.
class BackendServerTest : public StorageTest {
protected:
    using Json = nlohmann::json;

    struct Answer {
        int status = 0;
        Json body;
        // Empty when the body has no "error" member, which also holds for a body that is null or
        // did not parse.
        std::string errorName() const { return body.contains("error") ? body["error"].value("name", "") : ""; }
    };

    void SetUp() override {
        StorageTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function; without this
        // check a null storage would go on to the host.
        if (IsSkipped() || HasFatalFailure()) return;
        host = std::make_unique<services::BackendHost>(std::move(storage), clock);
        ASSERT_TRUE(host->Start("127.0.0.1", 0));
    }
    void TearDown() override {
        if (host) host->Stop();
    }

    Answer send(const std::string& method, const std::string& path, const std::string& body = "",
                const std::string& ticket = "", const std::string& bearer = "") {
        httplib::Client client("127.0.0.1", host->Port());
        httplib::Headers headers;
        if (!ticket.empty()) headers.emplace("X-Session-Ticket", ticket);
        if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
        auto result = method == "POST" ? client.Post(path.c_str(), headers, body, "application/json")
                                       : client.Get(path.c_str(), headers);
        Answer answer;
        // No response at all comes back as status 0 with a null body.
        if (!result) return answer;
        answer.status = result->status;
        answer.body = Json::parse(result->body, nullptr, false);
        return answer;
    }
    Answer post(const std::string& path, const Json& body, const std::string& ticket = "") {
        return send("POST", path, body.dump(), ticket);
    }

    // A social login as `user` and its backend login: the access token and the session.
    struct Player {
        std::string accessToken;
        std::string playerId;
        std::string ticket;
    };
    Player logIn(const std::string& user) {
        Player player;
        player.accessToken = post("/social/v1/login", {{"user", user}}).body.value("accessToken", "");
        const Answer login = post("/v1/login/social", {{"accessToken", player.accessToken}});
        player.playerId = login.body.value("playerId", "");
        player.ticket = login.body.value("sessionTicket", "");
        return player;
    }

    // The start is 2025-06-15T15:06:40Z, which the test of /v1/time spells out, so the two must
    // change together.
    std::shared_ptr<services::ManualClock> clock =
        std::make_shared<services::ManualClock>(services::FromUnixSeconds(1'750'000'000));
    std::unique_ptr<services::BackendHost> host;
};
