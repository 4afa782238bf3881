#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/relay/relay_protocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace services {

/// Why a connection to the relay ended, as the game shows it to the player.
enum class RelayDisconnectCause {
    None,
    ConnectFailed,       // nothing answered at the address, or it never said welcome
    ServerTimeout,       // the relay stopped answering
    ServerShutdown,      // the relay closed down
    ProtocolMismatch,    // the relay speaks another protocol version
    RefusedByServer,     // the relay refused the hello
    MalformedMessages,   // the relay closed the connection for malformed messages
    ClientDisconnect,    // this side asked
};
/// The cause's name as written above ("ServerTimeout").
const char* RelayDisconnectCauseName(RelayDisconnectCause cause);

/// What a client reports, on its own network thread.
struct RelayClientEvent {
    enum class Type { Connected, Message, Disconnected };
    Type type = Type::Message;
    RelayMessage message;  // Message: any relay-to-game message but Welcome and ClockPong
    RelayDisconnectCause cause = RelayDisconnectCause::None;
};

/// "HOST:PORT" as host and port (1 to 65535), or nothing.
std::optional<std::pair<std::string, int>> ParseRelayAddress(const std::string& text);

/// One connection to the relay, served by a network thread of its own. Connect says hello with
/// the user id and nickname; the client reports Connected once the relay has welcomed it, every
/// message the relay sends, and Disconnected (once per connection) when it ends. It keeps an
/// estimate of the relay's clock from its own pings, so both ends of a room read one time.
class RelayClient {
public:
    using EventSink = std::function<void(RelayClientEvent)>;

    /// `sink` is called on the network thread, never after the client is destroyed.
    explicit RelayClient(EventSink sink);
    ~RelayClient();
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    /// Any thread. Starts connecting (ending an earlier connection silently). Nothing answering
    /// within `timeoutMs` reports Disconnected with ConnectFailed.
    void Connect(const std::string& host, int port, std::string userId, std::string nickname, int timeoutMs = 1000);
    /// Any thread. Queues a message for the relay; dropped unless connecting or connected.
    /// A message over the size limits is dropped and counted.
    void Send(RelayMessage message);
    /// Any thread. Ends the connection; Disconnected with ClientDisconnect follows.
    void Disconnect();

    bool IsConnected() const { return _connected.load(); }
    /// The relay's time in seconds, as this client estimates it (0 before the first welcome).
    double NetworkTime() const;
    std::uint64_t DroppedSends() const { return _droppedSends.load(); }

private:
    enum class Phase { Connecting, Greeting, Connected };

    void Run(std::string host, int port, std::string userId, std::string nickname, int timeoutMs);
    void StopThread();
    void Flush(ENetPeer* peer);
    void Emit(RelayClientEvent event);
    void Clock(std::uint32_t stamp, std::uint32_t clientTime);
    double LocalMs() const;

    EventSink _sink;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _disconnectAsked{false};
    std::atomic<bool> _connected{false};
    std::atomic<double> _offsetMs{0.0};
    std::atomic<bool> _hasClock{false};
    std::atomic<std::uint64_t> _droppedSends{0};
    std::int64_t _epochMs = 0;

    std::mutex _queueMutex;
    std::vector<RelayMessage> _queue;
    bool _accepting = false;

    // Network thread only.
    std::vector<std::pair<double, double>> _clockSamples;  // (round trip, offset), latest last
};

}  // namespace services
