#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

/// The arena relay's messages. Every message is one ENet packet: a 6-byte header (magic "QR",
/// header version, kind, payload length as little-endian u16) and the payload, 1024 bytes at
/// most in all. Strings carry a one-byte length; numbers are little-endian; floats are finite.
/// A packet that breaks any of this (or leaves bytes over) is malformed and is dropped whole.
inline constexpr std::uint8_t RelayMagic0 = 'Q';
inline constexpr std::uint8_t RelayMagic1 = 'R';
inline constexpr std::uint8_t RelayHeaderVersion = 1;
/// What the game and the relay speak; a Hello with another version is refused.
inline constexpr std::uint16_t RelayProtocolVersion = 1;
inline constexpr std::size_t RelayHeaderBytes = 6;
inline constexpr std::size_t RelayMaxMessageBytes = 1024;
inline constexpr std::size_t RelayMaxNameBytes = 64;   // user ids, nicknames, room, scene, call and template names
inline constexpr std::size_t RelayMaxTextBytes = 160;  // error texts
inline constexpr std::size_t RelayMaxValues = 16;      // parameters of a call, values of a state
inline constexpr std::size_t RelayMaxListedPlayers = 8;

/// Channels: requests, answers, remote calls and object events go reliable and in order; the
/// state stream goes unreliable and sequenced (an older state arriving late is dropped).
inline constexpr std::uint8_t RelayReliableChannel = 0;
inline constexpr std::uint8_t RelayStateChannel = 1;
inline constexpr std::size_t RelayChannelCount = 2;

enum class RelayKind : std::uint8_t {
    // Game to relay.
    Hello = 1,         // protocol, userId, nickname: the first message of every connection
    ClockPing = 2,     // clientTime
    JoinRandom = 3,
    CreateRoom = 4,    // name, maxPlayers, flags (RelayRoomVisible | RelayRoomOpen | RelayRoomPublishUserIds)
    LeaveRoom = 5,
    SetNickname = 6,   // nickname
    SetScene = 7,      // scene (the room's master only)
    Instantiate = 8,   // name (template), position, rotation, group
    Call = 9,          // viewId, name, values
    State = 10,        // viewId, values
    // Relay to game; each carries the relay's time (`stamp`, milliseconds) first.
    Welcome = 32,        // protocol
    Refused = 33,        // code, text
    ClockPong = 34,      // clientTime
    JoinFailed = 35,     // code, text
    CreateFailed = 36,   // code, text
    RoomJoined = 37,     // name (room), flags (RelayJoinedCreated | RelayJoinedMaster), maxPlayers, scene, players
    PlayerEntered = 38,  // userId, nickname
    PlayerLeft = 39,     // userId
    MasterChanged = 40,  // userId
    SceneChanged = 41,   // scene
    Instantiated = 42,   // viewId, userId (owner), name (template), position, rotation, group
    Destroyed = 43,      // viewId
    RemoteCall = 44,     // viewId, userId (sender), name, values
    RemoteState = 45,    // viewId, userId (sender), values
    LeftRoom = 46,
};

/// Whether a kind travels from the game to the relay (else from the relay to the game).
bool IsGameToRelay(RelayKind kind);
/// The kind's name ("Hello"), or an empty text for a number that is no kind.
const char* RelayKindName(RelayKind kind);

inline constexpr std::uint8_t RelayRoomVisible = 1;
inline constexpr std::uint8_t RelayRoomOpen = 2;
inline constexpr std::uint8_t RelayRoomPublishUserIds = 4;
inline constexpr std::uint8_t RelayJoinedCreated = 1;
inline constexpr std::uint8_t RelayJoinedMaster = 2;

/// Codes of JoinFailed, CreateFailed and Refused.
enum class RelayErrorCode : std::uint16_t {
    NoOpenRoom = 1,
    RoomNameExists = 2,
    BadRoomName = 3,
    AlreadyInRoom = 4,
    NotInRoom = 5,
    NoHello = 6,
    ProtocolMismatch = 7,
    BadUserId = 8,
    TooManyViews = 9,
    NotMaster = 10,
};

/// The data of ENet's disconnect when the relay closes a connection (0 is a time-out).
enum class RelayCloseReason : std::uint32_t {
    Shutdown = 1,
    ProtocolMismatch = 2,
    BadHello = 3,
    Malformed = 4,
};

struct RelayVec2 {
    float x = 0, y = 0;
    bool operator==(const RelayVec2&) const = default;
};
struct RelayVec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const RelayVec3&) const = default;
};
struct RelayQuat {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const RelayQuat&) const = default;
};
/// A value of an enumeration of the game's: which enumeration (the game's numbering) and the member.
struct RelayEnum {
    std::uint8_t type = 0;
    std::int32_t value = 0;
    bool operator==(const RelayEnum&) const = default;
};

/// A remote call's parameter or a state value, as the relay carries it.
using RelayValue = std::variant<bool, std::int32_t, float, std::string, RelayVec2, RelayVec3, RelayQuat, RelayEnum>;
using RelayValues = std::vector<RelayValue>;

struct RelayPlayer {
    std::string userId;  // empty when the room does not publish user ids
    std::string nickname;
    bool isMaster = false;
    bool operator==(const RelayPlayer&) const = default;
};

/// One message; each kind uses the fields its comment in RelayKind names, the others stay default.
struct RelayMessage {
    RelayKind kind = RelayKind::Hello;
    std::uint32_t stamp = 0;
    std::uint16_t protocol = 0;
    std::uint16_t code = 0;
    std::uint32_t clientTime = 0;
    std::uint32_t viewId = 0;
    std::uint8_t maxPlayers = 0;
    std::uint8_t flags = 0;
    std::uint8_t group = 0;
    std::string userId;
    std::string nickname;
    std::string name;
    std::string scene;
    std::string text;
    RelayVec3 position;
    RelayQuat rotation;
    RelayValues values;
    std::vector<RelayPlayer> players;

    bool operator==(const RelayMessage&) const = default;
};

/// The packet of a message. Throws std::invalid_argument when a field is over its limit or the
/// whole over RelayMaxMessageBytes.
std::string EncodeRelayMessage(const RelayMessage& message);

/// The message of a packet, or nothing (with the reason in `error`) when it is malformed.
std::optional<RelayMessage> DecodeRelayMessage(std::string_view packet, std::string* error = nullptr);

}  // namespace services
