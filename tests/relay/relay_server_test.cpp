// The relay over real ENet on loopback: clients meet in a room, states flow owner to copy, the
// clocks agree, and junk (raw datagrams, malformed messages, a foreign protocol) is dropped,
// counted and, from a connection, answered with a close.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "services/relay/relay_server.h"
#include "services/relay/relay_transport.h"
#include "tests/relay/relay_test_support.h"

namespace {
using services::RelayClientEvent;
using services::RelayKind;
using services::RelayMessage;
using Type = RelayClientEvent::Type;

// Runs a real relay on loopback and talks to it through relay clients, a bare UDP socket or a bare
// ENet host. The relay and the clients work in the background, so a test never reads a result
// straight after sending: it waits for a client event or for the relay's statistics, each with a
// deadline. Each step waits for the answer to the one before, since a room has to exist before it
// can be joined and a view before its state can be sent.
class RelayServerTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free one, so the real port is known only after Start and is
    // read through `relay.Port()`. A failed start ends the test here, before its body runs.
    void SetUp() override { ASSERT_TRUE(relay.Start("127.0.0.1", 0)); }

    // `events` must stay declared before `client`: members are destroyed in reverse order, so the
    // client goes first, while the events its sink writes to still exist.
    struct Client {
        ClientEvents events;
        std::unique_ptr<services::RelayClient> client;
    };
    // Returned by pointer so that `events` keeps its address, which the sink has captured. The
    // caller waits for Connected or Disconnected to learn how the attempt ended.
    std::unique_ptr<Client> connect(const std::string& userId, int timeoutMs = 1000) {
        auto c = std::make_unique<Client>();
        c->client = std::make_unique<services::RelayClient>(c->events.Sink());
        c->client->Connect("127.0.0.1", relay.Port(), userId, "nick", timeoutMs);
        return c;
    }
    static void send(Client& c, RelayKind kind) {
        RelayMessage m;
        m.kind = kind;
        c.client->Send(m);
    }
    static void createRoom(Client& c) {
        RelayMessage m;
        m.kind = RelayKind::CreateRoom;
        m.name = "default";
        m.maxPlayers = 2;
        m.flags = services::RelayRoomVisible | services::RelayRoomOpen | services::RelayRoomPublishUserIds;
        c.client->Send(m);
    }

    // Waits until the relay's statistics satisfy `done` (bounded like the event waits).
    bool statsReach(const std::function<bool(const services::RelayStats&)>& done) {
        const auto until = std::chrono::steady_clock::now() + ClientEvents::Deadline;
        while (std::chrono::steady_clock::now() < until) {
            if (done(relay.Stats())) return true;
            std::this_thread::yield();
        }
        // One last look after the deadline, in case this thread was held up and the condition came
        // true in the meantime.
        return done(relay.Stats());
    }

    services::RelayServer relay;
};

TEST_F(RelayServerTest, TwoClientsMeetAndTheOwnersStateReachesTheOtherStampedOnOneClock) {
    auto ann = connect("ann");
    ASSERT_TRUE(ann->events.WaitForType(Type::Connected));
    createRoom(*ann);
    ASSERT_TRUE(ann->events.WaitForMessage(RelayKind::RoomJoined));
    RelayMessage make;
    make.kind = RelayKind::Instantiate;
    make.name = "MultiplayerCharacter";
    ann->client->Send(make);
    // The view id is chosen by the relay, so the state below can only be built once this answer is
    // in.
    const auto made = ann->events.WaitForMessage(RelayKind::Instantiated);
    ASSERT_TRUE(made);

    // Bob connects only after ann's object exists, so the Instantiated he receives must come from
    // the room's buffer and not from live traffic.
    auto bob = connect("bob");
    ASSERT_TRUE(bob->events.WaitForType(Type::Connected));
    send(*bob, RelayKind::JoinRandom);
    const auto joined = bob->events.WaitForMessage(RelayKind::RoomJoined);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->message.players.size(), 2u);
    EXPECT_TRUE(bob->events.WaitForMessage(RelayKind::Instantiated)) << "the buffer: ann's object";

    RelayMessage state;
    state.kind = RelayKind::State;
    state.viewId = made->message.viewId;
    // Three different value types, so comparing the whole list on bob's side shows that types,
    // order and numbers all survive the trip.
    state.values = {services::RelayVec3{3, 4, 0}, services::RelayQuat{}, services::RelayVec2{5.5f, 0}};
    ann->client->Send(state);
    const auto got = bob->events.WaitForMessage(RelayKind::RemoteState);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->message.userId, "ann");
    EXPECT_EQ(got->message.values, state.values);
    // The stamp is the relay's time when it took the state in; bob's estimate of that clock is
    // a little later, by the way over loopback.
    const double delay = bob->client->NetworkTime() - got->message.stamp / 1000.0;
    // Stamps are in milliseconds and NetworkTime in seconds: a stamp of 12340 read at 12.35 gives
    // a delay of 0.01. Bob's clock is an estimate and may lag slightly, hence the 5 ms allowed
    // below zero.
    EXPECT_GE(delay, -0.005);
    EXPECT_LT(delay, 0.1);
    // The two clocks are read one after the other, so the margin also covers the moment between
    // the reads.
    EXPECT_NEAR(ann->client->NetworkTime(), bob->client->NetworkTime(), 0.01) << "both read one clock";
}

TEST_F(RelayServerTest, RawJunkIsCountedAndDroppedBeforeENetReadsIt) {
    const int raw = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(relay.Port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The lengths are given because two of these contain zero bytes: built from the bare literal,
    // the third string would be empty and the fourth would stop after two bytes.
    const std::string junk[] = {std::string(1, 'x'), std::string(300, '\xff'), std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8),
                                std::string("\x8f\xff\x00\x00\x07\x00\x00\x00", 8)};
    for (const auto& datagram : junk) {
        ::sendto(raw, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    ::close(raw);
    // The relay counts in its own time, so this polls. All four datagrams must be counted, and
    // none of them twice.
    EXPECT_TRUE(statsReach([](const services::RelayStats& s) { return s.malformedDatagrams == 4; }))
        << relay.Stats().malformedDatagrams;
    EXPECT_EQ(relay.Stats().connections, 0u);

    auto ann = connect("ann");  // the relay still serves
    EXPECT_TRUE(ann->events.WaitForType(Type::Connected));
}

TEST_F(RelayServerTest, AConnectionThatKeepsSendingMalformedMessagesIsClosed) {
    // ENet has to be initialised before a host is created. The test uses ENet directly because
    // RelayClient sends only RelayMessage values, not raw bytes.
    services::EnsureEnetStarted();
    // With no address the host can only connect outwards; it has room for one peer and no
    // bandwidth limits.
    ENetHost* host = enet_host_create(nullptr, 1, services::RelayChannelCount, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(relay.Port());
    ENetPeer* peer = enet_host_connect(host, &address, services::RelayChannelCount, 0);
    ENetEvent event;
    // enet_host_connect only begins the handshake; servicing the host completes it, so nothing may
    // be sent before this event.
    ASSERT_GT(enet_host_service(host, &event, 2000), 0);
    ASSERT_EQ(event.type, ENET_EVENT_TYPE_CONNECT);
    // Exactly as many messages as the relay puts up with, so the last one must be what triggers
    // the close.
    for (int i = 0; i < services::RelayServer::MalformedBeforeClose; ++i) {
        const char junk[] = "QR\x01\x0a\xff\xff";
        // `sizeof junk - 1` leaves out the literal's closing zero, so six bytes are sent, not
        // seven. Reliable delivery keeps the count exact; a lost packet would leave it one short
        // of the close.
        enet_peer_send(peer, 0, enet_packet_create(junk, sizeof junk - 1, ENET_PACKET_FLAG_RELIABLE));
    }
    enet_host_flush(host);
    bool closed = false;
    enet_uint32 data = 0;
    const auto until = std::chrono::steady_clock::now() + ClientEvents::Deadline;
    // A quiet 100 ms returns 0 with an event of type none, and the loop goes on; it ends on the
    // close, at the deadline or when ENet reports an error.
    while (!closed && std::chrono::steady_clock::now() < until && enet_host_service(host, &event, 100) >= 0) {
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            closed = true;
            data = event.data;
        }
        // A received packet belongs to whoever serviced the host, so it is destroyed here even
        // though its content doesn't matter.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    enet_host_destroy(host);
    EXPECT_TRUE(closed);
    // The reason for the close travels in the 32-bit data of ENet's disconnect.
    EXPECT_EQ(data, static_cast<enet_uint32>(services::RelayCloseReason::Malformed));
    const auto stats = relay.Stats();
    // The count equals the limit exactly, and the connection is counted as closed once.
    EXPECT_EQ(stats.malformedMessages, static_cast<std::uint64_t>(services::RelayServer::MalformedBeforeClose));
    EXPECT_EQ(stats.closedForMalformed, 1u);
}

TEST_F(RelayServerTest, ClientsLearnWhyTheRelayEndedTheirConnection) {
    auto ann = connect("ann");
    ASSERT_TRUE(ann->events.WaitForType(Type::Connected));
    // Stopping the relay ends ann's connection from the relay's side, and the cause she sees must
    // say so.
    relay.Stop();
    const auto ended = ann->events.WaitForType(Type::Disconnected);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->cause, services::RelayDisconnectCause::ServerShutdown);

    // The short timeout makes the attempt give up well within the three seconds the event wait
    // allows. Both clients end with Disconnected, so only the cause tells a shutdown from a failed
    // connect.
    auto late = connect("bob", 200);  // nothing answers any more
    const auto failed = late->events.WaitForType(Type::Disconnected);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->cause, services::RelayDisconnectCause::ConnectFailed);
}

TEST_F(RelayServerTest, TheAddressOfAStandaloneRelayIsHostColonPort) {
    // Both parts are required and the port must be a whole number from 1 to 65535. So 0 and 65536
    // fail just outside the range, and "4x" is refused altogether instead of being read as port 4.
    const struct {
        const char* text;
        std::optional<std::pair<std::string, int>> address;
    } cases[] = {
        {"127.0.0.1:47616", std::make_pair(std::string("127.0.0.1"), 47616)},
        {"relay.example:1", std::make_pair(std::string("relay.example"), 1)},
        {"127.0.0.1", std::nullopt},
        {":47616", std::nullopt},
        {"127.0.0.1:", std::nullopt},
        {"127.0.0.1:0", std::nullopt},
        {"127.0.0.1:65536", std::nullopt},
        {"127.0.0.1:4x", std::nullopt},
        {"127.0.0.1:-1", std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the text being parsed in a failure, since all cases share one EXPECT.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(services::ParseRelayAddress(c.text), c.address);
    }
}

}  // namespace
