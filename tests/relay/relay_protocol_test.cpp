// The relay's wire format: every kind survives a round trip, and every way a packet can be
// malformed is refused with its reason instead of read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "services/relay/relay_protocol.h"

namespace {
using services::RelayKind;
using services::RelayMessage;

// Kinds for which IsGameToRelay is false get a nonzero stamp, so a stamp lost on the way would
// show when the messages are compared.
RelayMessage Of(RelayKind kind) {
    RelayMessage m;
    m.kind = kind;
    if (!services::IsGameToRelay(kind)) m.stamp = 123456;
    return m;
}

// One filled-in message of each kind.
std::vector<RelayMessage> EveryKind() {
    // The order matters up to State: the malformed packet test takes its State message by index 9,
    // so a message added before it would shift that index.
    std::vector<RelayMessage> all;
    RelayMessage hello = Of(RelayKind::Hello);
    hello.protocol = services::RelayProtocolVersion;
    hello.userId = "guest-1";
    // The last character takes two bytes in UTF-8, so the round trip also covers text outside
    // ASCII.
    hello.nickname = "Quill \xC3\xA9";
    all.push_back(hello);
    RelayMessage ping = Of(RelayKind::ClockPing);
    ping.clientTime = 99;
    all.push_back(ping);
    all.push_back(Of(RelayKind::JoinRandom));
    RelayMessage create = Of(RelayKind::CreateRoom);
    create.name = "default";
    create.maxPlayers = 2;
    create.flags = services::RelayRoomVisible | services::RelayRoomOpen | services::RelayRoomPublishUserIds;
    all.push_back(create);
    all.push_back(Of(RelayKind::LeaveRoom));
    RelayMessage nick = Of(RelayKind::SetNickname);
    nick.nickname = "Ann";
    all.push_back(nick);
    RelayMessage scene = Of(RelayKind::SetScene);
    scene.scene = "MultiplayerScene";
    all.push_back(scene);
    RelayMessage make = Of(RelayKind::Instantiate);
    make.name = "MultiplayerCharacter";
    make.position = {22, 5.1f, 0};
    make.rotation = {0, 0, 0.5f, 0.866f};
    make.group = 3;
    all.push_back(make);
    RelayMessage call = Of(RelayKind::Call);
    call.viewId = 7;
    call.name = "SetWeaponRPC";
    // One value of each of eight types, so a single Call takes every one of them through the
    // writer and the reader.
    call.values = {services::RelayEnum{1, 2}, true, std::int32_t{-5}, 1.5f, std::string("x"), services::RelayVec2{1, 2},
                   services::RelayVec3{1, 2, 3}, services::RelayQuat{0, 0, 0, 1}};
    all.push_back(call);
    RelayMessage state = Of(RelayKind::State);
    state.viewId = 7;
    state.values = {services::RelayVec3{1, 2, 0}, services::RelayQuat{}, services::RelayVec2{5.5f, -3}};
    all.push_back(state);
    RelayMessage welcome = Of(RelayKind::Welcome);
    welcome.protocol = services::RelayProtocolVersion;
    all.push_back(welcome);
    for (RelayKind kind : {RelayKind::Refused, RelayKind::JoinFailed, RelayKind::CreateFailed}) {
        RelayMessage failed = Of(kind);
        failed.code = 2;
        failed.text = "A room named default already exists";
        all.push_back(failed);
    }
    RelayMessage pong = Of(RelayKind::ClockPong);
    pong.clientTime = 99;
    all.push_back(pong);
    RelayMessage joined = Of(RelayKind::RoomJoined);
    joined.name = "default";
    joined.flags = services::RelayJoinedCreated | services::RelayJoinedMaster;
    joined.maxPlayers = 2;
    joined.scene = "MultiplayerScene";
    // One player has the flag set and one has not, so a reader that gave both the same flag would
    // fail the comparison.
    joined.players = {{"guest-1", "Quill", true}, {"guest-2", "Ann", false}};
    all.push_back(joined);
    RelayMessage entered = Of(RelayKind::PlayerEntered);
    entered.userId = "guest-2";
    entered.nickname = "Ann";
    all.push_back(entered);
    for (RelayKind kind : {RelayKind::PlayerLeft, RelayKind::MasterChanged}) {
        RelayMessage m = Of(kind);
        m.userId = "guest-2";
        all.push_back(m);
    }
    RelayMessage changed = Of(RelayKind::SceneChanged);
    changed.scene = "MultiplayerScene";
    all.push_back(changed);
    RelayMessage made = Of(RelayKind::Instantiated);
    made.viewId = 1;
    made.userId = "guest-1";
    made.name = "MultiplayerCharacter";
    made.position = {1, 2, 0};
    all.push_back(made);
    RelayMessage destroyed = Of(RelayKind::Destroyed);
    destroyed.viewId = 1;
    all.push_back(destroyed);
    RelayMessage remoteCall = Of(RelayKind::RemoteCall);
    remoteCall.viewId = 1;
    remoteCall.userId = "guest-1";
    remoteCall.name = "SetAnimators";
    all.push_back(remoteCall);
    RelayMessage remoteState = Of(RelayKind::RemoteState);
    remoteState.viewId = 1;
    remoteState.userId = "guest-1";
    remoteState.values = state.values;
    all.push_back(remoteState);
    all.push_back(Of(RelayKind::LeftRoom));
    return all;
}

// Builds a packet by hand, so that payloads the encoder would refuse can still reach the decoder.
// The header is six bytes: two magic letters, the header version, the kind, then the payload
// length with its low byte first. A payload of 1024 bytes gives the length bytes 0 and 4. The
// length always matches the payload, so a packet made here is never refused for its length field.
std::string Packet(std::uint8_t kind, const std::string& payload) {
    std::string p = {'Q', 'R', 1, static_cast<char>(kind), static_cast<char>(payload.size() & 0xff),
                     static_cast<char>(payload.size() >> 8)};
    return p + payload;
}

// Gives the float's four bytes in the host's order, so the cases that use it count on that being
// the order the decoder reads. It lets NaN and infinity into a packet.
std::string Float(float v) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &v, 4);
    return bytes;
}

}  // namespace

TEST(RelayProtocol, EveryKindReadsBackAsWritten) {
    const auto all = EveryKind();
    // Tries every value the kind byte can hold; an empty name marks a number that is no kind. A
    // newly named kind without a message in EveryKind therefore fails here instead of going
    // untested.
    for (int number = 0; number < 256; ++number) {
        const auto kind = static_cast<RelayKind>(number);
        if (services::RelayKindName(kind)[0] == '\0') continue;
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const RelayMessage& m) { return m.kind == kind; }))
            << "no case for " << services::RelayKindName(kind);
    }
    for (const RelayMessage& message : all) {
        SCOPED_TRACE(services::RelayKindName(message.kind));
        const std::string packet = services::EncodeRelayMessage(message);
        EXPECT_LE(packet.size(), services::RelayMaxMessageBytes);
        std::string error;
        const auto back = services::DecodeRelayMessage(packet, &error);
        // A failed read must end the test here, because the next line dereferences the result.
        ASSERT_TRUE(back) << error;
        // The comparison covers the whole message and is exact, so a NaN could not be used in
        // EveryKind: it never equals itself.
        EXPECT_EQ(*back, message);
    }
}

TEST(RelayProtocol, MalformedPacketsAreRefusedWithTheirReason) {
    const std::string state = services::EncodeRelayMessage(EveryKind()[9]);  // a State
    // Each call changes one byte in a fresh copy, so the edits don't add up and the rest of the
    // packet stays valid. Offsets 0 to 5 are the header: 2 is its version, 3 the kind and 4 the
    // low byte of the length.
    auto edited = [&](std::size_t at, char value) {
        std::string p = state;
        p[at] = value;
        return p;
    };
    // Each packet should break one rule, so that its reason is the one reported. Payloads with
    // zero bytes are built with an explicit length, since a plain literal would stop at the first
    // zero. In the State payloads, four bytes of view id come first, then the number of values,
    // then a type byte before each value: 07 00 00 00 01 09 is view 7 with one value of the
    // unknown type 9. A count byte of 0x11 is 17, one over the limit.
    const struct {
        const char* name;
        std::string packet;
        const char* reason;
    } cases[] = {
        {"empty", "", "shorter than the header"},
        {"header cut short", "QR\x01", "shorter than the header"},
        {"wrong magic", edited(0, 'X'), "wrong magic"},
        {"another header version", edited(2, 2), "header version 2"},
        {"no such kind", edited(3, 77), "unknown kind 77"},
        {"kind zero", edited(3, 0), "unknown kind 0"},
        {"length says more", edited(4, static_cast<char>(state[4] + 1)), "length field does not match"},
        {"length says less", edited(4, static_cast<char>(state[4] - 1)), "length field does not match"},
        {"over the size cap", Packet(10, std::string(services::RelayMaxMessageBytes, 'x')), "over 1024 bytes"},
        {"payload cut short", Packet(10, std::string("\x07\x00\x00", 3)), "State: cut short"},
        {"bytes left over", Packet(5, "z"), "LeaveRoom: bytes left over"},
        {"too many values", Packet(10, std::string("\x07\0\0\0", 4) + "\x11"), "more than 16 values"},
        {"unknown value type", Packet(10, std::string("\x07\0\0\0\x01\x09", 6)), "an unknown value type"},
        {"bool neither 0 nor 1", Packet(10, std::string("\x07\0\0\0\x01\x01\x02", 7)), "neither 0 nor 1"},
        {"float not a number", Packet(10, std::string("\x07\0\0\0\x01\x03", 6) + Float(std::numeric_limits<float>::quiet_NaN())),
         "not finite"},
        {"float infinite", Packet(10, std::string("\x07\0\0\0\x01\x03", 6) + Float(std::numeric_limits<float>::infinity())),
         "not finite"},
        {"name over 64 bytes", Packet(6, std::string(1, static_cast<char>(65)) + std::string(65, 'n')), "a text over 64 bytes"},
        {"text longer than the packet", Packet(6, std::string(1, static_cast<char>(10)) + "abc"), "cut short"},
        {"more than 8 players", Packet(37, std::string(4, '\0') + std::string("\0\0\0\0", 4) + "\x09"), "more than 8 players"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(services::DecodeRelayMessage(c.packet, &error));
        // The reason only has to appear somewhere in the error, so the decoder may add details
        // such as the name of the kind.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(RelayProtocol, WritingRefusesWhatTheReaderWouldRefuse) {
    RelayMessage longName = Of(RelayKind::CreateRoom);
    // 65 bytes is one over the 64 allowed for a text, the same limit the reader holds to.
    longName.name = std::string(65, 'n');
    EXPECT_THROW(services::EncodeRelayMessage(longName), std::invalid_argument);

    RelayMessage tooMany = Of(RelayKind::State);
    // 17 values is one over the limit of 16; each is a valid float, so only their number can be
    // refused.
    tooMany.values.assign(17, services::RelayValue{1.0f});
    EXPECT_THROW(services::EncodeRelayMessage(tooMany), std::invalid_argument);

    RelayMessage notANumber = Of(RelayKind::State);
    notANumber.values = {std::numeric_limits<float>::quiet_NaN()};
    EXPECT_THROW(services::EncodeRelayMessage(notANumber), std::invalid_argument);

    RelayMessage oversized = Of(RelayKind::Call);
    oversized.name = "Big";
    // Every single limit is met here: 16 values, and texts of exactly 64 bytes. The texts alone
    // come to 16 x 64 = 1024 bytes, so the header and the name push the packet over the cap, and
    // only the check on the total size can refuse it.
    oversized.values.assign(16, services::RelayValue{std::string(64, 'v')});
    EXPECT_THROW(services::EncodeRelayMessage(oversized), std::invalid_argument);
}
