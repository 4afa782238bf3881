/*
 * Checks that the server time follows the backend's manual clock, and what a caller gets when the
 * backend is stopped, silent or badly addressed. The two time tests use the fixture's running
 * backend and pump frames until their callbacks have noted an answer. The other two need no scene:
 * one drives the HTTP client against a bare listening socket, the other only parses addresses.
 */
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include "game/online/http_json_client.h"
#include "game/online/server_time_manager.h"
#include "online/online_flow_fixture.h"

namespace {

TEST_F(OnlineFlowTest, TheServerTimeIsTheBackendsClock) {
    std::vector<std::chrono::sys_seconds> times;
    auto note = [&](const GetTimeResult& result) { times.push_back(result.Time); };
    ServerTimeManager::GetCurrentTime(note, nullptr);
    ASSERT_TRUE(runUntil([&] { return times.size() == 1; }));
    clock->Advance(std::chrono::hours(30));
    // Two callers at once both get their answer.
    ServerTimeManager::GetCurrentTime(note, nullptr);
    ServerTimeManager::GetCurrentTime(note, nullptr);
    // One time is already noted, so the two new calls bring the count to three.
    ASSERT_TRUE(runUntil([&] { return times.size() == 3; }));
    EXPECT_EQ(times[0], services::FromUnixSeconds(1'750'000'000));
    // 30 hours are 108,000 seconds, so both later answers read 1,750,108,000.
    EXPECT_EQ(times[1], services::FromUnixSeconds(1'750'000'000 + 30 * 3600));
    EXPECT_EQ(times[2], times[1]);
}

TEST_F(OnlineFlowTest, TheServerTimeFailsWhenNoBackendAnswers) {
    host->Stop();
    std::optional<BackendError> failure;
    ServerTimeManager::GetCurrentTime(nullptr, [&](const BackendError& error) { failure = error; });
    ASSERT_TRUE(runUntil([&] { return failure.has_value(); }));
    EXPECT_TRUE(failure->Is(EnumBackendErrorCode::ServiceUnavailable));
    EXPECT_EQ(failure->ErrorMessage, "The game backend cannot be reached");
}

// A port that takes connections and never answers.
class SilentPort {
public:
    // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
    // reads it back. Listening without accepting is enough for a client to connect, so the wait
    // that runs out is the one for the answer.
    SilentPort() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_socket, 4);
        socklen_t size = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(_socket); }
    int Port() const { return _port; }

private:
    int _socket = -1;
    int _port = 0;
};

TEST(HttpJsonClient, ACallThatGetsNoAnswerInTimeFailsAsUnavailable) {
    SilentPort silent;
    HttpTimeouts quick;
    quick.connect = std::chrono::milliseconds(50);
    quick.answer = std::chrono::milliseconds(50);
    std::mutex mutex;
    std::condition_variable done;
    std::optional<BackendResult<nlohmann::json>> result;
    {
        // The lock is declared after the client and so is released first: the client is destroyed
        // with the mutex free, and before the result is read without it.
        HttpJsonClient client(ServiceAddress{"127.0.0.1", silent.Port()}, quick);
        client.Get("/v1/time", {}, [&](BackendResult<nlohmann::json> answer) {
            std::lock_guard lock(mutex);
            result = std::move(answer);
            done.notify_one();
        });
        std::unique_lock lock(mutex);
        // The predicate also covers an answer that came before the wait began.
        done.wait(lock, [&] { return result.has_value(); });
    }
    EXPECT_TRUE(result->Failure.Is(EnumBackendErrorCode::ServiceUnavailable));
    EXPECT_EQ(result->Failure.ErrorMessage, "The game backend did not answer in time");
    EXPECT_EQ(result->Failure.GenerateErrorReport(),
              "ServiceUnavailable (1013): The game backend did not answer in time [GET /v1/time, no answer]");
}

TEST(ServiceAddress, OnlyHttpHostAndPortAreAddresses) {
    EXPECT_EQ(ServiceAddress::Parse("http://127.0.0.1:47615")->port, 47615);
    EXPECT_EQ(ServiceAddress::Parse("http://localhost:8080/")->host, "localhost");
    for (const char* bad : {"", "127.0.0.1:80", "https://a:1", "http://a", "http://a:0", "http://a:70000", "http://a:1x",
                            "http://user@a:1", "http://a/b:1"}) {
        EXPECT_FALSE(ServiceAddress::Parse(bad)) << bad;
    }
}

}  // namespace
