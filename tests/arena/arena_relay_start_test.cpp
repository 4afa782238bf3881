// The game's own relay service when nothing answers at its address: it starts a relay inside
// this process on that port and goes on through the lobby, and a second device finds it there.
// Real networking, so the wait for the connect that gets no answer is real time (a second).
#include <chrono>

#include "game/arena/relay_multiplayer_service.h"
#include "services/relay/relay_server.h"
#include "tests/arena/arena_session_fixture.h"
#include "tests/relay/relay_test_support.h"

namespace {

TEST_F(ArenaSessionTest, WhenNothingAnswersTheGameStartsTheRelayInItsOwnProcessAndASecondDeviceMeetsItThere) {
    int port = 0;
    {
        services::RelayServer probe;  // a port that was free a moment ago
        ASSERT_TRUE(probe.Start("127.0.0.1", 0));
        port = probe.Port();
    }
    RelayAddressModel address;
    address.port = port;
    auto relayService = std::make_shared<RelayMultiplayerService>(address);
    Launch(relayService);

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!RunUntilIn(ConstantsManager::MultiplayerScene, 1) && std::chrono::steady_clock::now() < until) {
    }
    ASSERT_TRUE(InScene(ConstantsManager::MultiplayerScene));
    ASSERT_TRUE(relayService->LocalRelay());
    EXPECT_EQ(relayService->LocalRelay()->Port(), port);
    const std::string me = relayService->UserId();
    EXPECT_TRUE(relayService->LocalRelay()->WaitFor(
        [&](const std::vector<services::RelayRoomSummary>& rooms, const services::RelayStats&) {
            return rooms.size() == 1 && rooms[0].name == "default" && rooms[0].userIds == std::vector<std::string>{me} &&
                   rooms[0].scene == ConstantsManager::MultiplayerScene;  // the master's scene, published
        },
        std::chrono::seconds(3)));

    ClientEvents second;
    services::RelayClient device(second.Sink());
    device.Connect("127.0.0.1", port, "bob", "Bob");
    EXPECT_TRUE(second.WaitForType(services::RelayClientEvent::Type::Connected));
}

}  // namespace
