/*
 * Translates a RelayMessage to and from the bytes of one packet: a six-byte header, then the
 * fields that its kind uses, integers low byte first. EncodeRelayMessage fills a Writer through
 * WritePayload and patches the length in afterwards; DecodeRelayMessage checks the header and then
 * walks a Reader through ReadPayload. The two payload functions must list the same fields in the
 * same order for a kind. Bad input to the encoder throws std::invalid_argument, while a bad packet
 * makes the decoder return nothing, with a reason if asked for.
 */
#include "services/relay/relay_protocol.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace services {
namespace {

// These numbers go on the wire in front of each value, so changing one breaks exchange with a peer
// built with the old number.
enum class ValueTag : std::uint8_t { Bool = 1, Int = 2, Float = 3, Text = 4, Vec2 = 5, Vec3 = 6, Quat = 7, Enum = 8 };

// Appends fields to a growing string and throws std::invalid_argument for whatever Reader would
// refuse, so a bad message fails at the sender.
class Writer {
public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // Low byte first whatever the machine's own order: 0x1234 becomes 34 12. u32 builds on this,
    // so its low half comes first as well.
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void f32(float v) {
        // NaN and infinities are stopped here because Reader refuses the whole packet over one of
        // them.
        if (!std::isfinite(v)) throw std::invalid_argument("a float that is not finite");
        u32(std::bit_cast<std::uint32_t>(v));
    }
    // A length byte, then the raw bytes without a terminator. The length has to fit one byte, so
    // no limit passed in may exceed 255.
    void text(const std::string& s, std::size_t limit, const char* field) {
        if (s.size() > limit) throw std::invalid_argument(std::string(field) + " longer than " + std::to_string(limit));
        u8(static_cast<std::uint8_t>(s.size()));
        out_ += s;
    }
    void vec3(const RelayVec3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    void quat(const RelayQuat& q) {
        f32(q.x);
        f32(q.y);
        f32(q.z);
        f32(q.w);
    }
    // A count byte, then each value as its tag and its content. An empty list is the single byte
    // 0.
    void values(const RelayValues& values) {
        if (values.size() > RelayMaxValues) throw std::invalid_argument("more than 16 values");
        u8(static_cast<std::uint8_t>(values.size()));
        for (const RelayValue& value : values) {
            // Overload resolution on one picks the tag from the type the variant holds, so each
            // alternative needs its own overload here and a matching case in Reader::value.
            std::visit([this](const auto& v) { one(v); }, value);
        }
    }
    // Handed out as a mutable reference so that EncodeRelayMessage can patch the length and then
    // move the string out.
    std::string& bytes() { return out_; }

private:
    void one(bool v) {
        u8(static_cast<std::uint8_t>(ValueTag::Bool));
        u8(v ? 1 : 0);
    }
    void one(std::int32_t v) {
        u8(static_cast<std::uint8_t>(ValueTag::Int));
        // The cast keeps the bit pattern, so -1 travels as FF FF FF FF and Reader casts it back to
        // -1.
        u32(static_cast<std::uint32_t>(v));
    }
    void one(float v) {
        u8(static_cast<std::uint8_t>(ValueTag::Float));
        f32(v);
    }
    void one(const std::string& v) {
        u8(static_cast<std::uint8_t>(ValueTag::Text));
        text(v, RelayMaxNameBytes, "a text value");
    }
    void one(const RelayVec2& v) {
        u8(static_cast<std::uint8_t>(ValueTag::Vec2));
        f32(v.x);
        f32(v.y);
    }
    void one(const RelayVec3& v) {
        u8(static_cast<std::uint8_t>(ValueTag::Vec3));
        vec3(v);
    }
    void one(const RelayQuat& v) {
        u8(static_cast<std::uint8_t>(ValueTag::Quat));
        quat(v);
    }
    // Six bytes in all: the tag, the type byte and the value as four bytes.
    void one(const RelayEnum& v) {
        u8(static_cast<std::uint8_t>(ValueTag::Enum));
        u8(v.type);
        u32(static_cast<std::uint32_t>(v.value));
    }

    std::string out_;
};

// Thrown while a payload is read and turned into an error text by DecodeRelayMessage, so it does
// not leave this file.
struct Malformed {
    std::string reason;
};

// Walks forward through a payload with at_ as the cursor. It only views the bytes, so the packet
// has to outlive it; texts are copied out. Each read goes through need first, so running out of
// bytes throws Malformed instead of reading past the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t u8() {
        need(1);
        // The cast matters where char is signed: byte 0xff must come out as 255, not as a negative
        // number.
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint16_t u16() {
        // The low byte gets a statement of its own because C++ does not fix which side of | is
        // evaluated first; with both reads in one expression the bytes could be swapped. u32 does
        // the same with its halves.
        const std::uint16_t lo = u8();
        return static_cast<std::uint16_t>(lo | (static_cast<std::uint16_t>(u8()) << 8));
    }
    std::uint32_t u32() {
        const std::uint32_t lo = u16();
        return lo | (static_cast<std::uint32_t>(u16()) << 16);
    }
    float f32() {
        const float v = std::bit_cast<float>(u32());
        // Arithmetic on a NaN spreads it, so it is stopped at the door. The bytes 00 00 C0 7F, for
        // example, make 0x7FC00000, which is a NaN.
        if (!std::isfinite(v)) throw Malformed{"a float that is not finite"};
        return v;
    }
    std::string text(std::size_t limit) {
        const std::size_t size = u8();
        // The length byte can claim up to 255 whatever the field allows, so the limit is checked
        // apart from the bytes that remain.
        if (size > limit) throw Malformed{"a text over " + std::to_string(limit) + " bytes"};
        need(size);
        std::string s(bytes_.substr(at_, size));
        at_ += size;
        return s;
    }
    RelayVec3 vec3() {
        RelayVec3 v;
        v.x = f32();
        v.y = f32();
        v.z = f32();
        return v;
    }
    RelayQuat quat() {
        RelayQuat q;
        q.x = f32();
        q.y = f32();
        q.z = f32();
        q.w = f32();
        return q;
    }
    RelayValues values() {
        const std::size_t count = u8();
        // Checked before reserve and the loop, so a packet cannot ask for more entries than the
        // limit.
        if (count > RelayMaxValues) throw Malformed{"more than 16 values"};
        RelayValues out;
        out.reserve(count);
        for (std::size_t i = 0; i < count; ++i) out.push_back(value());
        return out;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    RelayValue value() {
        switch (static_cast<ValueTag>(u8())) {
            case ValueTag::Bool: {
                const std::uint8_t b = u8();
                // Accepting only 0 and 1 gives each bool exactly one encoding.
                if (b > 1) throw Malformed{"a bool that is neither 0 nor 1"};
                return b == 1;
            }
            case ValueTag::Int: return static_cast<std::int32_t>(u32());
            case ValueTag::Float: return f32();
            case ValueTag::Text: return text(RelayMaxNameBytes);
            case ValueTag::Vec2: {
                RelayVec2 v;
                v.x = f32();
                v.y = f32();
                return v;
            }
            case ValueTag::Vec3: return vec3();
            case ValueTag::Quat: return quat();
            case ValueTag::Enum: {
                RelayEnum e;
                e.type = u8();
                e.value = static_cast<std::int32_t>(u32());
                return e;
            }
        }
        // Reached by a tag byte that matches no case. Its length is unknown, so the rest of the
        // payload could not be read either.
        throw Malformed{"an unknown value type"};
    }
    void need(std::size_t n) const {
        // at_ never passes the end, so the subtraction cannot wrap. With 10 bytes and the cursor
        // at 8, a u8 passes, while a text that claims 4 bytes is cut short.
        if (bytes_.size() - at_ < n) throw Malformed{"cut short"};
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

// A kind counts as known when RelayKindName has a name for it, so that switch is also the list of
// kinds the decoder lets in.
bool IsKind(std::uint8_t value) { return RelayKindName(static_cast<RelayKind>(value))[0] != '\0'; }

// Writes the fields that belong to the message's kind and ignores the others, even when they are
// set. A change here needs the same change in ReadPayload, since nothing on the wire names the
// fields.
void WritePayload(Writer& w, const RelayMessage& m) {
    // Messages from the relay start with its clock stamp, which RelayClient uses for its time
    // estimate; messages from the game have none.
    if (!IsGameToRelay(m.kind)) w.u32(m.stamp);
    switch (m.kind) {
        case RelayKind::Hello:
            w.u16(m.protocol);
            w.text(m.userId, RelayMaxNameBytes, "userId");
            w.text(m.nickname, RelayMaxNameBytes, "nickname");
            break;
        case RelayKind::ClockPing:
        case RelayKind::ClockPong: w.u32(m.clientTime); break;
        case RelayKind::JoinRandom:
        case RelayKind::LeaveRoom:
        // The kind alone says everything. LeftRoom still carries the stamp written above when it
        // counts as a relay message.
        case RelayKind::LeftRoom: break;
        case RelayKind::CreateRoom:
            w.text(m.name, RelayMaxNameBytes, "name");
            w.u8(m.maxPlayers);
            w.u8(m.flags);
            break;
        case RelayKind::SetNickname: w.text(m.nickname, RelayMaxNameBytes, "nickname"); break;
        case RelayKind::SetScene:
        case RelayKind::SceneChanged: w.text(m.scene, RelayMaxNameBytes, "scene"); break;
        case RelayKind::Instantiate:
            w.text(m.name, RelayMaxNameBytes, "name");
            w.vec3(m.position);
            w.quat(m.rotation);
            w.u8(m.group);
            break;
        case RelayKind::Call:
            w.u32(m.viewId);
            w.text(m.name, RelayMaxNameBytes, "name");
            w.values(m.values);
            break;
        case RelayKind::State:
            w.u32(m.viewId);
            w.values(m.values);
            break;
        case RelayKind::Welcome: w.u16(m.protocol); break;
        case RelayKind::Refused:
        case RelayKind::JoinFailed:
        case RelayKind::CreateFailed:
            w.u16(m.code);
            w.text(m.text, RelayMaxTextBytes, "text");
            break;
        case RelayKind::RoomJoined:
            w.text(m.name, RelayMaxNameBytes, "name");
            w.u8(m.flags);
            w.u8(m.maxPlayers);
            w.text(m.scene, RelayMaxNameBytes, "scene");
            // Has to come before the cast below, which would cut a larger count down to its low
            // byte.
            if (m.players.size() > RelayMaxListedPlayers) throw std::invalid_argument("more than 8 players");
            w.u8(static_cast<std::uint8_t>(m.players.size()));
            for (const RelayPlayer& p : m.players) {
                w.text(p.userId, RelayMaxNameBytes, "userId");
                w.text(p.nickname, RelayMaxNameBytes, "nickname");
                w.u8(p.isMaster ? 1 : 0);
            }
            break;
        case RelayKind::PlayerEntered:
            w.text(m.userId, RelayMaxNameBytes, "userId");
            w.text(m.nickname, RelayMaxNameBytes, "nickname");
            break;
        case RelayKind::PlayerLeft:
        case RelayKind::MasterChanged: w.text(m.userId, RelayMaxNameBytes, "userId"); break;
        case RelayKind::Instantiated:
            w.u32(m.viewId);
            w.text(m.userId, RelayMaxNameBytes, "userId");
            w.text(m.name, RelayMaxNameBytes, "name");
            w.vec3(m.position);
            w.quat(m.rotation);
            w.u8(m.group);
            break;
        case RelayKind::Destroyed: w.u32(m.viewId); break;
        // The fields of Call with the userId put in after the viewId; RemoteState extends State in
        // the same way.
        case RelayKind::RemoteCall:
            w.u32(m.viewId);
            w.text(m.userId, RelayMaxNameBytes, "userId");
            w.text(m.name, RelayMaxNameBytes, "name");
            w.values(m.values);
            break;
        case RelayKind::RemoteState:
            w.u32(m.viewId);
            w.text(m.userId, RelayMaxNameBytes, "userId");
            w.values(m.values);
            break;
        // The encoder's guard against a kind value outside the enum. ReadPayload needs none,
        // because IsKind has already filtered the byte.
        default: throw std::invalid_argument("no such message kind");
    }
}

// The mirror of WritePayload. Fields that the kind does not carry keep their defaults, and a
// Malformed thrown halfway leaves m partly filled, so the caller must then discard it.
void ReadPayload(Reader& r, RelayMessage& m) {
    if (!IsGameToRelay(m.kind)) m.stamp = r.u32();
    switch (m.kind) {
        case RelayKind::Hello:
            m.protocol = r.u16();
            m.userId = r.text(RelayMaxNameBytes);
            m.nickname = r.text(RelayMaxNameBytes);
            break;
        case RelayKind::ClockPing:
        case RelayKind::ClockPong: m.clientTime = r.u32(); break;
        case RelayKind::JoinRandom:
        case RelayKind::LeaveRoom:
        case RelayKind::LeftRoom: break;
        case RelayKind::CreateRoom:
            m.name = r.text(RelayMaxNameBytes);
            m.maxPlayers = r.u8();
            m.flags = r.u8();
            break;
        case RelayKind::SetNickname: m.nickname = r.text(RelayMaxNameBytes); break;
        case RelayKind::SetScene:
        case RelayKind::SceneChanged: m.scene = r.text(RelayMaxNameBytes); break;
        case RelayKind::Instantiate:
            m.name = r.text(RelayMaxNameBytes);
            m.position = r.vec3();
            m.rotation = r.quat();
            m.group = r.u8();
            break;
        case RelayKind::Call:
            m.viewId = r.u32();
            m.name = r.text(RelayMaxNameBytes);
            m.values = r.values();
            break;
        case RelayKind::State:
            m.viewId = r.u32();
            m.values = r.values();
            break;
        case RelayKind::Welcome: m.protocol = r.u16(); break;
        case RelayKind::Refused:
        case RelayKind::JoinFailed:
        case RelayKind::CreateFailed:
            m.code = r.u16();
            m.text = r.text(RelayMaxTextBytes);
            break;
        case RelayKind::RoomJoined: {
            m.name = r.text(RelayMaxNameBytes);
            m.flags = r.u8();
            m.maxPlayers = r.u8();
            m.scene = r.text(RelayMaxNameBytes);
            const std::size_t count = r.u8();
            // Bounds the loop before any player is read; a count within the limit but larger than
            // the data still ends in "cut short".
            if (count > RelayMaxListedPlayers) throw Malformed{"more than 8 players"};
            for (std::size_t i = 0; i < count; ++i) {
                RelayPlayer p;
                p.userId = r.text(RelayMaxNameBytes);
                p.nickname = r.text(RelayMaxNameBytes);
                const std::uint8_t master = r.u8();
                // The same strict rule as for bool values, so each player list has one encoding.
                if (master > 1) throw Malformed{"a bool that is neither 0 nor 1"};
                p.isMaster = master == 1;
                m.players.push_back(std::move(p));
            }
            break;
        }
        case RelayKind::PlayerEntered:
            m.userId = r.text(RelayMaxNameBytes);
            m.nickname = r.text(RelayMaxNameBytes);
            break;
        case RelayKind::PlayerLeft:
        case RelayKind::MasterChanged: m.userId = r.text(RelayMaxNameBytes); break;
        case RelayKind::Instantiated:
            m.viewId = r.u32();
            m.userId = r.text(RelayMaxNameBytes);
            m.name = r.text(RelayMaxNameBytes);
            m.position = r.vec3();
            m.rotation = r.quat();
            m.group = r.u8();
            break;
        case RelayKind::Destroyed: m.viewId = r.u32(); break;
        case RelayKind::RemoteCall:
            m.viewId = r.u32();
            m.userId = r.text(RelayMaxNameBytes);
            m.name = r.text(RelayMaxNameBytes);
            m.values = r.values();
            break;
        case RelayKind::RemoteState:
            m.viewId = r.u32();
            m.userId = r.text(RelayMaxNameBytes);
            m.values = r.values();
            break;
    }
}

}  // namespace

// The number itself carries the direction: below 32 from the game, from 32 on from the relay. Both
// payload functions rely on it for the stamp, and RelayClient drops incoming messages on the
// game's side of the line.
bool IsGameToRelay(RelayKind kind) { return static_cast<std::uint8_t>(kind) < 32; }

// More than a display name: a kind left out here is refused by DecodeRelayMessage as unknown, even
// when both payload functions handle it.
const char* RelayKindName(RelayKind kind) {
    switch (kind) {
        case RelayKind::Hello: return "Hello";
        case RelayKind::ClockPing: return "ClockPing";
        case RelayKind::JoinRandom: return "JoinRandom";
        case RelayKind::CreateRoom: return "CreateRoom";
        case RelayKind::LeaveRoom: return "LeaveRoom";
        case RelayKind::SetNickname: return "SetNickname";
        case RelayKind::SetScene: return "SetScene";
        case RelayKind::Instantiate: return "Instantiate";
        case RelayKind::Call: return "Call";
        case RelayKind::State: return "State";
        case RelayKind::Welcome: return "Welcome";
        case RelayKind::Refused: return "Refused";
        case RelayKind::ClockPong: return "ClockPong";
        case RelayKind::JoinFailed: return "JoinFailed";
        case RelayKind::CreateFailed: return "CreateFailed";
        case RelayKind::RoomJoined: return "RoomJoined";
        case RelayKind::PlayerEntered: return "PlayerEntered";
        case RelayKind::PlayerLeft: return "PlayerLeft";
        case RelayKind::MasterChanged: return "MasterChanged";
        case RelayKind::SceneChanged: return "SceneChanged";
        case RelayKind::Instantiated: return "Instantiated";
        case RelayKind::Destroyed: return "Destroyed";
        case RelayKind::RemoteCall: return "RemoteCall";
        case RelayKind::RemoteState: return "RemoteState";
        case RelayKind::LeftRoom: return "LeftRoom";
    }
    return "";
}

// Throws std::invalid_argument for a message over any limit, with a float that is not finite or
// with an unknown kind. The caller then gets no bytes at all, never a partial packet.
std::string EncodeRelayMessage(const RelayMessage& message) {
    Writer w;
    w.u8(RelayMagic0);
    w.u8(RelayMagic1);
    w.u8(RelayHeaderVersion);
    w.u8(static_cast<std::uint8_t>(message.kind));
    // Holds the place at offsets 4 and 5, since the length is known only once the payload has been
    // written.
    w.u16(0);  // the payload length, filled in below
    WritePayload(w, message);
    std::string& bytes = w.bytes();
    if (bytes.size() > RelayMaxMessageBytes) {
        throw std::invalid_argument(std::string(RelayKindName(message.kind)) + " message over " +
                                    std::to_string(RelayMaxMessageBytes) + " bytes");
    }
    // RelayHeaderBytes must match the six bytes written above. A viewId and one Vec3 value without
    // a stamp take 4 + 1 + 1 + 12 = 18 bytes, so offset 4 gets 18 and offset 5 gets 0.
    const std::size_t payload = bytes.size() - RelayHeaderBytes;
    bytes[4] = static_cast<char>(payload & 0xff);
    // Only two bytes are kept, so the size cap has to leave the payload at 65535 or less.
    bytes[5] = static_cast<char>(payload >> 8);
    // bytes is a reference into w, so without std::move the return would copy the string.
    return std::move(bytes);
}

// Accepts a packet only if every byte is accounted for. The error pointer may be null, and it is
// written only on failure.
std::optional<RelayMessage> DecodeRelayMessage(std::string_view packet, std::string* error) {
    auto fail = [error](std::string reason) -> std::optional<RelayMessage> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (packet.size() > RelayMaxMessageBytes) return fail("over " + std::to_string(RelayMaxMessageBytes) + " bytes");
    // Must come before the header reads below, which index the packet without a check, and before
    // the subtraction in the length check, which would wrap on a shorter packet.
    if (packet.size() < RelayHeaderBytes) return fail("shorter than the header");
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(packet[i]); };
    if (byte(0) != RelayMagic0 || byte(1) != RelayMagic1) return fail("wrong magic");
    if (byte(2) != RelayHeaderVersion) return fail("header version " + std::to_string(byte(2)));
    if (!IsKind(byte(3))) return fail("unknown kind " + std::to_string(byte(3)));
    const std::size_t length = byte(4) | (static_cast<std::size_t>(byte(5)) << 8);
    // The field counts the payload alone: a packet of 24 bytes has to say 18. A packet that was
    // cut or extended on the way fails here, before any payload is read.
    if (length != packet.size() - RelayHeaderBytes) return fail("length field does not match the packet");
    RelayMessage message;
    message.kind = static_cast<RelayKind>(byte(3));
    Reader reader(packet.substr(RelayHeaderBytes));
    try {
        ReadPayload(reader, message);
    } catch (const Malformed& m) {
        // The kind is put in front of the reason, as in "State: cut short".
        return fail(std::string(RelayKindName(message.kind)) + ": " + m.reason);
    }
    // The length field can be right while the payload is longer than its kind needs; without this
    // check the extra bytes would be dropped silently.
    if (!reader.atEnd()) return fail(std::string(RelayKindName(message.kind)) + ": bytes left over");
    return message;
}

}  // namespace services
