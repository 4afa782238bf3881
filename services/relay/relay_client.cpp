/*
 * Runs one ENet connection on its own thread and passes what happens there to the sink as events.
 * Connect starts Run, which connects, sends Hello, waits for Welcome and then loops over pings,
 * queued messages and incoming packets until something ends it. Other threads never touch ENet:
 * Send fills a queue under a mutex, Disconnect and StopThread set atomic flags, and Run looks at
 * these on each pass.
 */
#include "services/relay/relay_client.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "services/relay/relay_transport.h"

namespace services {
namespace {

constexpr std::size_t kClockSamples = 8;
constexpr int kQuickPings = 5;          // right after the welcome, 100 ms apart
constexpr double kQuickPingMs = 100.0;
constexpr double kPingEveryMs = 2000.0;

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ENet hands over the number the other side gave when it closed, or 0 when the peer timed out. A
// number that matches no listed reason is read by phase: before the welcome it is a failed
// connect, afterwards a timeout.
RelayDisconnectCause CauseOf(enet_uint32 data, bool welcomed) {
    switch (static_cast<RelayCloseReason>(data)) {
        case RelayCloseReason::Shutdown: return RelayDisconnectCause::ServerShutdown;
        case RelayCloseReason::ProtocolMismatch: return RelayDisconnectCause::ProtocolMismatch;
        case RelayCloseReason::BadHello: return RelayDisconnectCause::RefusedByServer;
        case RelayCloseReason::Malformed: return RelayDisconnectCause::MalformedMessages;
    }
    return welcomed ? RelayDisconnectCause::ServerTimeout : RelayDisconnectCause::ConnectFailed;
}

// False means the message could not be encoded, for example because a name is too long. State goes
// unreliably on a channel of its own, so it neither gets resent nor waits behind lost reliable
// packets.
bool SendNow(ENetPeer* peer, const RelayMessage& message) {
    std::string bytes;
    try {
        bytes = EncodeRelayMessage(message);
    } catch (const std::invalid_argument&) {
        return false;
    }
    const bool reliable = message.kind != RelayKind::State;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes ownership of the packet only when the send succeeds; after a failure it must be
    // destroyed here.
    if (enet_peer_send(peer, reliable ? RelayReliableChannel : RelayStateChannel, packet) != 0) {
        enet_packet_destroy(packet);
    }
    return true;
}

}  // namespace

const char* RelayDisconnectCauseName(RelayDisconnectCause cause) {
    switch (cause) {
        case RelayDisconnectCause::None: return "None";
        case RelayDisconnectCause::ConnectFailed: return "ConnectFailed";
        case RelayDisconnectCause::ServerTimeout: return "ServerTimeout";
        case RelayDisconnectCause::ServerShutdown: return "ServerShutdown";
        case RelayDisconnectCause::ProtocolMismatch: return "ProtocolMismatch";
        case RelayDisconnectCause::RefusedByServer: return "RefusedByServer";
        case RelayDisconnectCause::MalformedMessages: return "MalformedMessages";
        case RelayDisconnectCause::ClientDisconnect: return "ClientDisconnect";
    }
    return "None";
}

std::optional<std::pair<std::string, int>> ParseRelayAddress(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    const std::string portText = text.substr(colon + 1);
    // At most five digits keeps std::stoi within int; a value such as 99999 gets through here and
    // fails the range check below.
    if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int port = std::stoi(portText);
    if (port < 1 || port > 65535) return std::nullopt;
    return std::make_pair(text.substr(0, colon), port);
}

RelayClient::RelayClient(EventSink sink) : _sink(std::move(sink)), _epochMs(SteadyMs()) {}

RelayClient::~RelayClient() { StopThread(); }

double RelayClient::LocalMs() const { return static_cast<double>(SteadyMs() - _epochMs); }

double RelayClient::NetworkTime() const {
    if (!_hasClock.load()) return 0.0;
    return (LocalMs() + _offsetMs.load()) / 1000.0;
}

// Ends Run without a Disconnected event and waits for it. A thread cannot join itself, so this has
// to be called from outside the network thread.
void RelayClient::StopThread() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    // Without this reset the next Run would stop on its first pass.
    _stop = false;
}

void RelayClient::Connect(const std::string& host, int port, std::string userId, std::string nickname, int timeoutMs) {
    StopThread();
    {
        const std::lock_guard<std::mutex> lock(_queueMutex);
        // Leftovers of an earlier connection must not reach the new one. Accepting starts before
        // the thread does, so messages sent right after Connect wait in the queue for the welcome.
        _queue.clear();
        _accepting = true;
    }
    _disconnectAsked = false;
    _thread = std::thread([this, host, port, userId = std::move(userId), nickname = std::move(nickname), timeoutMs] {
        Run(host, port, userId, nickname, timeoutMs);
    });
}

void RelayClient::Send(RelayMessage message) {
    const std::lock_guard<std::mutex> lock(_queueMutex);
    if (_accepting) _queue.push_back(std::move(message));
}

void RelayClient::Disconnect() { _disconnectAsked = true; }

void RelayClient::Emit(RelayClientEvent event) {
    if (_sink) _sink(std::move(event));
}

void RelayClient::Flush(ENetPeer* peer) {
    std::vector<RelayMessage> queued;
    {
        const std::lock_guard<std::mutex> lock(_queueMutex);
        // Swapping keeps the lock short: encoding and sending run without it, so Send does not
        // wait for them.
        queued.swap(_queue);
    }
    for (const RelayMessage& message : queued) {
        if (!SendNow(peer, message)) ++_droppedSends;
    }
}

// Assumes the relay read its clock halfway through the round trip. A ping sent at local 1000 and
// answered at 1040 with stamp 5020 has round trip 40 and offset 5020 + 20 - 1040 = 4000, so
// NetworkTime then gives 5.04 seconds.
void RelayClient::Clock(std::uint32_t stamp, std::uint32_t clientTime) {
    const double now = LocalMs();
    const double roundTrip = std::max(0.0, now - static_cast<double>(clientTime));
    _clockSamples.emplace_back(roundTrip, static_cast<double>(stamp) + roundTrip / 2.0 - now);
    if (_clockSamples.size() > kClockSamples) _clockSamples.erase(_clockSamples.begin());
    // The sample with the shortest round trip says the most about the one-way delay.
    const auto best = std::min_element(_clockSamples.begin(), _clockSamples.end());
    // Stored before _hasClock, so a reader that sees the flag also finds an offset.
    _offsetMs = best->second;
    _hasClock = true;
}

void RelayClient::Run(std::string host, int port, std::string userId, std::string nickname, int timeoutMs) {
    RelayDisconnectCause cause = RelayDisconnectCause::ConnectFailed;
    EnsureEnetStarted();
    ENetHost* client = enet_host_create(nullptr, 1, RelayChannelCount, 0, 0);
    ENetAddress address{};
    ENetPeer* peer = nullptr;
    if (client && enet_address_set_host(&address, host.c_str()) == 0) {
        address.port = static_cast<enet_uint16>(port);
        client->maximumPacketSize = 8 * RelayMaxMessageBytes;
        peer = enet_host_connect(client, &address, RelayChannelCount, 0);
    }
    if (!peer) {
        if (client) enet_host_destroy(client);
        {
            const std::lock_guard<std::mutex> lock(_queueMutex);
            _accepting = false;
        }
        // When a stop is already asked for, the owner expects silence, as in the loop below.
        if (!_stop.load()) Emit({RelayClientEvent::Type::Disconnected, {}, cause});
        return;
    }
    SetRelayPeerTimeouts(peer);
    _clockSamples.clear();

    Phase phase = Phase::Connecting;
    const double started = LocalMs();
    double nextPing = 0.0;
    int pings = 0;
    bool ended = false;
    bool silent = false;
    while (!ended) {
        if (_stop.load()) {
            // A reset drops the peer without telling the relay.
            enet_peer_reset(peer);
            silent = true;
            break;
        }
        if (_disconnectAsked.load()) {
            // This call raises no local disconnect event, so the cause is set by hand and the loop
            // left directly.
            enet_peer_disconnect_now(peer, 0);
            enet_host_flush(client);
            cause = RelayDisconnectCause::ClientDisconnect;
            break;
        }
        // One deadline covers both the ENet connect and the wait for Welcome.
        if (phase != Phase::Connected && LocalMs() - started > timeoutMs) {
            enet_peer_reset(peer);
            cause = RelayDisconnectCause::ConnectFailed;
            break;
        }
        if (phase == Phase::Connected) {
            if (LocalMs() >= nextPing) {
                RelayMessage ping;
                ping.kind = RelayKind::ClockPing;
                ping.clientTime = static_cast<std::uint32_t>(LocalMs());
                SendNow(peer, ping);
                ++pings;
                // Pings one to four are each followed by 100 ms, the fifth and later ones by 2000
                // ms.
                nextPing = LocalMs() + (pings < kQuickPings ? kQuickPingMs : kPingEveryMs);
            }
            Flush(peer);
        }
        ENetEvent event;
        // The first call may block for 2 ms, which keeps the loop from spinning; later calls only
        // drain what has already arrived.
        enet_uint32 waitMs = 2;
        while (!ended && enet_host_service(client, &event, waitMs) > 0) {
            waitMs = 0;
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    phase = Phase::Greeting;
                    RelayMessage hello;
                    hello.kind = RelayKind::Hello;
                    hello.protocol = RelayProtocolVersion;
                    hello.userId = userId;
                    hello.nickname = nickname;
                    // A hello that cannot be encoded will never be welcomed, so the connection
                    // ends at once with the initial cause, ConnectFailed.
                    if (!SendNow(peer, hello)) {
                        enet_peer_disconnect_now(peer, 0);
                        ended = true;
                    }
                    break;
                }
                case ENET_EVENT_TYPE_RECEIVE: {
                    auto message = DecodeRelayMessage(
                        std::string_view(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength));
                    enet_packet_destroy(event.packet);
                    if (!message || IsGameToRelay(message->kind)) break;  // not from a relay of ours
                    if (message->kind == RelayKind::Welcome) {
                        phase = Phase::Connected;
                        // No ping has been answered yet, so the current time stands in for the
                        // ping's time and the clock has a first estimate before Connected is
                        // reported.
                        Clock(message->stamp, static_cast<std::uint32_t>(LocalMs()));
                        _connected = true;
                        nextPing = LocalMs();
                        Emit({RelayClientEvent::Type::Connected, {}, RelayDisconnectCause::None});
                    } else if (message->kind == RelayKind::ClockPong) {
                        Clock(message->stamp, message->clientTime);
                    } else {
                        Emit({RelayClientEvent::Type::Message, std::move(*message), RelayDisconnectCause::None});
                    }
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT:
                    cause = CauseOf(event.data, phase == Phase::Connected);
                    ended = true;
                    break;
                case ENET_EVENT_TYPE_NONE: break;
            }
        }
    }
    _connected = false;
    {
        // Closing the queue before the last event means that a Send made from the sink on
        // Disconnected is dropped.
        const std::lock_guard<std::mutex> lock(_queueMutex);
        _accepting = false;
        _queue.clear();
    }
    enet_host_destroy(client);
    if (!silent) Emit({RelayClientEvent::Type::Disconnected, {}, cause});
}

}  // namespace services
