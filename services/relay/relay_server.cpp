/*
 * Runs ENet on one thread and turns its events into calls on the room rules. Run polls the host,
 * Handle sorts the events, and Received decodes a packet and asks _rooms what to do; Apply then
 * sends the resulting messages and hands the closes to Close, which may produce more actions for
 * Apply. _mutex guards the rooms, statistics and connections that other threads can read, while
 * the host and its peers are used only by the relay thread once Start has launched it. The mutex
 * is not recursive, so each step releases it before calling the next.
 */
#include "services/relay/relay_server.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "services/relay/relay_transport.h"

namespace services {
namespace {

// The relay that the current thread serves: ENet's intercept hook has no user data of its own.
thread_local RelayServer* tServing = nullptr;

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The id travels inside the peer's user pointer as a plain integer and is never dereferenced. Ids
// start at 1, so a null pointer reads as 0, which matches no connection.
RelayPeerId IdOf(const ENetPeer* peer) {
    return static_cast<RelayPeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace

RelayServer::RelayServer() = default;

RelayServer::~RelayServer() { Stop(); }

bool RelayServer::Start(const std::string& host, int port, std::string* error) {
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (_running.load()) return fail("already serving");
    // Assigning to a std::thread that is still joinable ends the program, so a finished earlier
    // thread is joined before _thread is reused.
    if (_thread.joinable()) _thread.join();
    EnsureEnetStarted();
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, host.c_str()) != 0) return fail("no such address: " + host);
    if (port < 0 || port > 65535) return fail("no such port: " + std::to_string(port));
    address.port = static_cast<enet_uint16>(port);
    _host = enet_host_create(&address, MaxConnections, RelayChannelCount, 0, 0);
    if (!_host) return fail(host + ":" + std::to_string(port) + " cannot be bound (taken?)");
    // Packets over the cap still reach the decoder (to be counted); far larger ones never do.
    _host->maximumPacketSize = 8 * RelayMaxMessageBytes;
    // Limits what one peer may have buffered while waiting for delivery: 256 * 1024 = 262144
    // bytes.
    _host->maximumWaitingData = 256 * 1024;
    _host->intercept = &RelayServer::Intercept;
    ENetAddress bound{};
    // With port 0 the system picks the port, so the real one is read back from the socket.
    enet_socket_get_address(_host->socket, &bound);
    _port = bound.port;
    _startedMs = SteadyMs();
    // An earlier Stop or Kill left its mode here, and Run would leave its loop at once. It is
    // reset before _running turns true, so that a stop requested from then on is not overwritten.
    _stopMode = 0;
    // Set here and not in Run: a Stop right after Start would otherwise see false, leave _stopMode
    // at 0 and wait in join for a loop that never ends.
    _running = true;
    _thread = std::thread([this] { Run(); });
    return true;
}

void RelayServer::Stop() {
    if (_running.load()) _stopMode = 1;
    if (_thread.joinable()) _thread.join();
}

void RelayServer::Kill() {
    if (_running.load()) _stopMode = 2;
    if (_thread.joinable()) _thread.join();
}

// Milliseconds since Start, the clock handed to the room rules. The 32-bit value begins again at 0
// after 4294967296 ms, about 49.7 days. _startedMs is written before the thread exists, so the
// relay thread reads it without the lock.
std::uint32_t RelayServer::Now() const { return static_cast<std::uint32_t>(SteadyMs() - _startedMs); }

RelayStats RelayServer::Stats() const {
    const std::lock_guard<std::mutex> lock(_mutex);
    RelayStats stats = _stats;
    // The refusal count is kept by the rooms, so it is copied in under the same lock to match the
    // other numbers.
    stats.refused = _rooms.Refused();
    return stats;
}

std::vector<RelayRoomSummary> RelayServer::Rooms() const {
    const std::lock_guard<std::mutex> lock(_mutex);
    return _rooms.Rooms();
}

bool RelayServer::WaitFor(const std::function<bool(const std::vector<RelayRoomSummary>&, const RelayStats&)>& done,
                          std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(_mutex);
    // The predicate runs with _mutex held, so `done` must not call Stats, Rooms or WaitFor on this
    // relay. It is also checked once before waiting and once more at the timeout.
    return _changed.wait_for(lock, timeout, [&] {
        RelayStats stats = _stats;
        stats.refused = _rooms.Refused();
        return done(_rooms.Rooms(), stats);
    });
}

void RelayServer::Run() {
    tServing = this;
    while (_stopMode.load() == 0) {
        ENetEvent event;
        // The first call waits up to 5 ms, which bounds how long an idle relay takes to notice a
        // stop. After an event the wait drops to 0, so whatever else is ready is drained without
        // pausing.
        int waitMs = 5;
        while (_stopMode.load() == 0 && enet_host_service(_host, &event, waitMs) > 0) {
            Handle(event);
            _changed.notify_all();
            waitMs = 0;
        }
    }
    if (_stopMode.load() == 1) {
        // Works on ENet's own peer slots, which also covers connections still being set up that
        // have no entry in _connections. enet_peer_disconnect_now raises no event, so the map is
        // cleared by hand below.
        for (std::size_t i = 0; i < _host->peerCount; ++i) {
            ENetPeer* peer = &_host->peers[i];
            if (peer->state != ENET_PEER_STATE_DISCONNECTED) {
                enet_peer_disconnect_now(peer, static_cast<enet_uint32>(RelayCloseReason::Shutdown));
            }
        }
        enet_host_flush(_host);
    }
    // Destroying the host resets every connection without sending anything more.
    enet_host_destroy(_host);
    _host = nullptr;
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _connections.clear();
        _rooms = RelayRooms();
    }
    tServing = nullptr;
    // Comes last: until the host is gone and the rooms are empty, Start keeps answering "already
    // serving".
    _running = false;
}

void RelayServer::Handle(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const std::lock_guard<std::mutex> lock(_mutex);
            const RelayPeerId id = _nextPeerId++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            SetRelayPeerTimeouts(event.peer);
            _connections[id] = Connection{event.peer};
            ++_stats.connections;
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            // Received reads the packet's bytes in place, so the packet is destroyed only after it
            // returns.
            Received(IdOf(event.peer), event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            const RelayPeerId id = IdOf(event.peer);
            RelayActions actions;
            {
                const std::lock_guard<std::mutex> lock(_mutex);
                // A connection closed by Close stays in the map, marked closing, until this event
                // arrives. An id that is not in the map has nothing to drop.
                if (_connections.erase(id) == 0) break;
                actions = _rooms.Drop(id, Now());
            }
            Apply(actions);
            break;
        }
        case ENET_EVENT_TYPE_NONE: break;
    }
}

void RelayServer::Received(RelayPeerId id, const unsigned char* data, std::size_t size) {
    RelayActions actions;
    bool close = false;
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        auto connection = _connections.find(id);
        // Packets that still arrive from a connection being closed are ignored and not counted.
        if (connection == _connections.end() || connection->second.closing) return;
        const auto message = DecodeRelayMessage(std::string_view(reinterpret_cast<const char*>(data), size));
        // A well-formed message of a kind that games do not send to the relay counts as malformed
        // too.
        if (!message || !IsGameToRelay(message->kind)) {
            ++_stats.malformedMessages;
            // The count covers the connection's whole life; good messages do not reset it.
            // Malformed messages 1 to 15 are just dropped, and the 16th closes the connection.
            if (++connection->second.malformed == MalformedBeforeClose) {
                ++_stats.closedForMalformed;
                close = true;
            }
        } else {
            ++_stats.messages;
            actions = _rooms.Receive(id, *message, Now());
        }
    }
    Apply(actions);
    if (close) Close(id, RelayCloseReason::Malformed);
}

// Sends go before closes, so a refusal is queued before its connection starts to close. The lock
// is taken per message and released before ENet is called; the peer pointer stays usable because
// only this thread works with peers.
void RelayServer::Apply(const RelayActions& actions) {
    for (const auto& send : actions.sends) {
        ENetPeer* peer = nullptr;
        {
            const std::lock_guard<std::mutex> lock(_mutex);
            auto connection = _connections.find(send.to);
            if (connection == _connections.end() || connection->second.closing) continue;
            peer = connection->second.peer;
            ++_stats.sent;
            if (send.message.kind == RelayKind::RemoteState) ++_stats.statesForwarded;
        }
        std::string bytes;
        try {
            bytes = EncodeRelayMessage(send.message);
        } catch (const std::invalid_argument&) {
            continue;  // the rules let nothing through that does not fit; this is a last guard
        }
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), send.reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // On success ENet owns the packet; on failure it is still ours and has to be destroyed.
        if (enet_peer_send(peer, send.reliable ? RelayReliableChannel : RelayStateChannel, packet) != 0) {
            enet_packet_destroy(packet);
        }
    }
    for (const auto& [id, reason] : actions.closes) Close(id, reason);
}

void RelayServer::Close(RelayPeerId id, RelayCloseReason reason) {
    ENetPeer* peer = nullptr;
    RelayActions actions;
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        auto connection = _connections.find(id);
        if (connection == _connections.end() || connection->second.closing) return;
        // Marking the connection before Apply ends the recursion between Apply and Close: a second
        // Close for the same id returns early, and later sends to it are skipped.
        connection->second.closing = true;
        peer = connection->second.peer;
        actions = _rooms.Drop(id, Now());
    }
    // What was queued for the connection (a refusal) still goes out before the close.
    enet_peer_disconnect_later(peer, static_cast<enet_uint32>(reason));
    Apply(actions);
}

bool RelayServer::IsConnectionDatagram(const ENetHost& host) const {
    const std::size_t size = host.receivedDataLength;
    const enet_uint8* data = host.receivedData;
    if (size < 2) return false;
    // The top two bits are flags, the next two the session, and the low twelve the peer id. Bytes
    // 8F FF give 0x8FFF: the sent-time flag is set and the peer id is 0xFFF, the value ENet uses
    // before a connection has an id.
    const enet_uint16 field = static_cast<enet_uint16>((data[0] << 8) | data[1]);  // network order
    const enet_uint16 flags = field & ENET_PROTOCOL_HEADER_FLAG_MASK;
    const enet_uint16 peerId = field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return false;  // no one here compresses
    // The sent time adds two bytes, so the first command starts at offset 4 with it and at offset
    // 2 without it.
    const std::size_t header = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : 2;
    if (size < header + sizeof(ENetProtocolCommandHeader)) return false;
    if (peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        // No connection yet: only a connection request may come from there.
        return (data[header] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT &&
               size >= header + sizeof(ENetProtocolConnect);
    }
    // The id comes from the datagram, so it is checked against the peer count before it indexes
    // the array.
    if (peerId >= host.peerCount) return false;
    const ENetPeer& peer = host.peers[peerId];
    if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE) return false;
    // A known peer id is not enough: the datagram must also come from the address and port that
    // the peer uses.
    return peer.address.host == host.receivedAddress.host && peer.address.port == host.receivedAddress.port;
}

// ENet calls this inside enet_host_service for each datagram. Run holds no lock there, so taking
// _mutex cannot deadlock. Returning 0 lets ENet process the datagram as usual.
int RelayServer::Intercept(ENetHost* host, ENetEvent*) {
    RelayServer* self = tServing;
    if (!self || self->IsConnectionDatagram(*host)) return 0;
    const std::lock_guard<std::mutex> lock(self->_mutex);
    ++self->_stats.malformedDatagrams;
    return 1;  // dropped before ENet reads it
}

}  // namespace services
