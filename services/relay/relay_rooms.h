#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/relay/relay_protocol.h"

namespace services {

/// The relay's own number for one connection.
using RelayPeerId = std::uint32_t;

/// What the rules ask the transport to do after a message: send these, close those.
struct RelayActions {
    struct Send {
        RelayPeerId to = 0;
        RelayMessage message;
        bool reliable = true;  // false: the state channel
    };
    std::vector<Send> sends;
    std::vector<std::pair<RelayPeerId, RelayCloseReason>> closes;
};

/// A room as the relay's rules see it, for the tests and the relay's own report.
struct RelayRoomSummary {
    std::string name;
    std::vector<std::string> userIds;  // in join order
    std::string masterUserId;
    std::string scene;
    std::size_t views = 0;
    std::size_t bufferedCalls = 0;
    bool joinable = false;
};

/// The relay's rules, without the network: connections say hello, join a random open room or
/// create a named one, and send calls and states for their own views. Each room is keyed by
/// its name and holds everything about itself (members, master, scene, views, buffer), so
/// rooms never share state: a room could live in any relay process (see README.md).
///
/// - A connection must say Hello first, with the protocol version and a user id.
/// - A room has at most MaxRoomPlayers members; a full room takes no random joins; a room is
///   removed when its last member goes; when the master goes, the member who joined next is master.
/// - No room holds two members with the same user id.
/// - The relay gives every instantiated object its view id. Only a view's owner may send its
///   calls and its state; anything else is refused and counted.
/// - A joiner first receives the room's buffer: every live instantiation, then the last call per
///   (view, call name); then live traffic. A member who leaves or times out has its views destroyed
///   and its buffered calls dropped.
/// - Every message sent out carries the relay's time.
class RelayRooms {
public:
    static constexpr std::size_t MaxRoomPlayers = 2;
    static constexpr std::size_t MaxViewsPerPlayer = 8;
    static constexpr std::size_t MaxCallNamesPerView = 8;

    /// A message from a connection at relay time `now` (milliseconds).
    RelayActions Receive(RelayPeerId from, const RelayMessage& message, std::uint32_t now);
    /// The connection has gone (left, timed out or closed by the relay).
    RelayActions Drop(RelayPeerId peer, std::uint32_t now);

    std::vector<RelayRoomSummary> Rooms() const;
    std::optional<RelayRoomSummary> Room(const std::string& name) const;
    /// Messages refused so far: out of order, for a view of someone else, or not allowed.
    std::size_t Refused() const { return _refused; }
    std::size_t Connections() const { return _peers.size(); }

private:
    struct View {
        RelayPeerId owner = 0;
        RelayMessage instantiated;  // as sent to the room, replayed to joiners
    };
    struct BufferedCall {
        std::uint64_t order = 0;  // when it was last set: the replay keeps that order
        RelayMessage call;
    };
    struct RoomState {
        std::string name;
        std::uint8_t maxPlayers = 2;
        std::uint8_t flags = 0;
        std::vector<RelayPeerId> members;  // join order
        RelayPeerId master = 0;
        std::string scene;
        std::uint32_t nextViewId = 1;
        std::map<std::uint32_t, View> views;
        std::map<std::pair<std::uint32_t, std::string>, BufferedCall> buffer;
        bool Joinable() const;
    };
    struct Peer {
        bool greeted = false;
        std::string userId;
        std::string nickname;
        std::string room;  // empty: in no room
    };

    void Hello(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out);
    void JoinRandom(RelayPeerId from, std::uint32_t now, RelayActions& out);
    void CreateRoom(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out);
    void Join(RelayPeerId from, RoomState& room, bool created, std::uint32_t now, RelayActions& out);
    void Leave(RelayPeerId peer, std::uint32_t now, RelayActions& out);
    void SetScene(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out);
    void Instantiate(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out);
    void Forward(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out);

    RoomState* RoomOf(RelayPeerId peer);
    void Refuse(RelayPeerId to, RelayErrorCode code, const std::string& text, std::uint32_t now, RelayActions& out);
    void SendToOthers(const RoomState& room, RelayPeerId except, const RelayMessage& m, bool reliable,
                      RelayActions& out) const;
    RelayRoomSummary Summarise(const RoomState& room) const;

    std::map<RelayPeerId, Peer> _peers;
    std::map<std::string, RoomState> _rooms;
    std::uint64_t _callOrder = 0;
    std::size_t _refused = 0;
};

}  // namespace services
