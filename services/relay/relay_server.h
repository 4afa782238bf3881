#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/relay/relay_rooms.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace services {

/// What the relay has seen since it started.
struct RelayStats {
    std::uint64_t connections = 0;          // connections made
    std::uint64_t messages = 0;             // well-formed messages received
    std::uint64_t sent = 0;                 // messages sent out
    std::uint64_t refused = 0;              // well-formed but not allowed (see RelayRooms)
    std::uint64_t malformedMessages = 0;    // packets of a connection that are no relay message
    std::uint64_t malformedDatagrams = 0;   // datagrams of no connection and no connection request
    std::uint64_t closedForMalformed = 0;   // connections closed for sending malformed messages
    std::uint64_t statesForwarded = 0;      // state messages passed on to another player
};

/// The arena relay on ENet: RelayRooms' rules over UDP, served from a thread of its own. Used by
/// quillfire-relay, by the game for the relay it starts in its own process, and by the tests.
///
/// Every packet of a connection is decoded; one that is no relay message is dropped and
/// counted, and a connection that sends MalformedBeforeClose of them is closed. A datagram
/// that is neither from a connection nor a connection request is dropped and counted before
/// ENet reads it.
class RelayServer {
public:
    static constexpr int MalformedBeforeClose = 16;
    static constexpr std::size_t MaxConnections = 64;

    RelayServer();
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    /// Binds `host`:`port` (0: any free port) and starts serving. False when the address cannot
    /// be bound (taken, or no such address), with the reason in `error`.
    bool Start(const std::string& host, int port, std::string* error = nullptr);
    /// Tells every connection the relay is shutting down, then stops. Also done by the destructor.
    void Stop();
    /// Stops at once without a word to anyone, as if the process had died.
    void Kill();

    bool Running() const { return _running.load(); }
    int Port() const { return _port; }
    RelayStats Stats() const;
    std::vector<RelayRoomSummary> Rooms() const;
    /// Waits until `done` holds for the rooms and statistics (checked after each event the relay
    /// handles) or `timeout` has passed; true when it held.
    bool WaitFor(const std::function<bool(const std::vector<RelayRoomSummary>&, const RelayStats&)>& done,
                 std::chrono::milliseconds timeout) const;

private:
    struct Connection {
        ENetPeer* peer = nullptr;
        int malformed = 0;
        bool closing = false;
    };

    void Run();
    void Handle(const ENetEvent& event);
    void Received(RelayPeerId id, const unsigned char* data, std::size_t size);
    void Apply(const RelayActions& actions);
    void Close(RelayPeerId id, RelayCloseReason reason);
    std::uint32_t Now() const;
    bool IsConnectionDatagram(const ENetHost& host) const;
    static int Intercept(ENetHost* host, ENetEvent* event);

    ENetHost* _host = nullptr;
    std::thread _thread;
    std::atomic<bool> _running{false};
    std::atomic<int> _stopMode{0};  // 0 running, 1 stop, 2 kill
    int _port = 0;
    std::int64_t _startedMs = 0;

    mutable std::mutex _mutex;  // the rules and the statistics: the relay thread and readers
    mutable std::condition_variable _changed;
    RelayRooms _rooms;
    RelayStats _stats;
    std::map<RelayPeerId, Connection> _connections;
    RelayPeerId _nextPeerId = 1;
};

}  // namespace services
