/*
 * Turns each incoming relay message into a list of packets to send and connections to close,
 * without touching the network itself. Receive routes a message to the handler for its kind, and
 * the handlers append to one RelayActions that goes back to the caller; Drop does the same for a
 * connection that has gone. Peers and rooms refer to each other by id and by name: Join and Leave
 * keep a peer's room name and the room's member list in step. Rooms also store instantiations and
 * calls, which Join replays to newcomers.
 */
#include "services/relay/relay_rooms.h"

#include <algorithm>
#include <stdexcept>

namespace services {
namespace {

RelayMessage Stamped(RelayKind kind, std::uint32_t now) {
    RelayMessage m;
    m.kind = kind;
    m.stamp = now;
    return m;
}

}  // namespace

// Needs both flags and a free place: flags 3 (visible and open) with one of two places taken is
// joinable, flags 2 is not. Flags are set only at creation and random joining is the only way into
// an existing room, so a room created without both keeps just its creator.
bool RelayRooms::RoomState::Joinable() const {
    return (flags & RelayRoomOpen) && (flags & RelayRoomVisible) && members.size() < maxPlayers;
}

RelayActions RelayRooms::Receive(RelayPeerId from, const RelayMessage& m, std::uint32_t now) {
    RelayActions out;
    // The first message of a connection creates its entry, even if that message is then refused;
    // the entry stays until Drop.
    Peer& peer = _peers[from];
    // Handled ahead of the greeted check, since it is the one kind a connection may send before it
    // is greeted.
    if (m.kind == RelayKind::Hello) {
        Hello(from, m, now, out);
        return out;
    }
    if (!peer.greeted) {
        Refuse(from, RelayErrorCode::NoHello, "Say hello first", now, out);
        return out;
    }
    switch (m.kind) {
        case RelayKind::ClockPing: {
            RelayMessage pong = Stamped(RelayKind::ClockPong, now);
            pong.clientTime = m.clientTime;
            out.sends.push_back({from, std::move(pong), true});
            break;
        }
        case RelayKind::JoinRandom: JoinRandom(from, now, out); break;
        case RelayKind::CreateRoom: CreateRoom(from, m, now, out); break;
        case RelayKind::LeaveRoom:
            // Counted without an answer, so LeftRoom is sent only to a connection that really was
            // in a room.
            if (peer.room.empty()) {
                ++_refused;
                break;
            }
            Leave(from, now, out);
            out.sends.push_back({from, Stamped(RelayKind::LeftRoom, now), true});
            break;
        // Only the stored name changes and the room is not told; later joiners see the new one in
        // their player list.
        case RelayKind::SetNickname: peer.nickname = m.nickname; break;
        case RelayKind::SetScene: SetScene(from, m, now, out); break;
        case RelayKind::Instantiate: Instantiate(from, m, now, out); break;
        case RelayKind::Call:
        case RelayKind::State: Forward(from, m, now, out); break;
        default: ++_refused; break;  // a kind the relay sends, never receives
    }
    return out;
}

RelayActions RelayRooms::Drop(RelayPeerId peer, std::uint32_t now) {
    RelayActions out;
    auto found = _peers.find(peer);
    if (found == _peers.end()) return out;
    // Has to come before the erase: Leave looks the peer up with [], so erasing first would give
    // it a fresh entry with no room, and the real room would keep a member that is gone.
    if (!found->second.room.empty()) Leave(peer, now, out);
    _peers.erase(peer);
    return out;
}

// Greets a connection once; a second Hello is counted and changes nothing. A failed one leaves the
// connection ungreeted and queues both the reason and a close.
void RelayRooms::Hello(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out) {
    Peer& peer = _peers[from];
    if (peer.greeted) {
        ++_refused;
        return;
    }
    if (m.protocol != RelayProtocolVersion) {
        Refuse(from, RelayErrorCode::ProtocolMismatch,
               "The relay speaks protocol " + std::to_string(RelayProtocolVersion) + ", not " + std::to_string(m.protocol),
               now, out);
        out.closes.emplace_back(from, RelayCloseReason::ProtocolMismatch);
        return;
    }
    if (m.userId.empty()) {
        Refuse(from, RelayErrorCode::BadUserId, "A user id is needed", now, out);
        out.closes.emplace_back(from, RelayCloseReason::BadHello);
        return;
    }
    peer.greeted = true;
    peer.userId = m.userId;
    peer.nickname = m.nickname;
    RelayMessage welcome = Stamped(RelayKind::Welcome, now);
    welcome.protocol = RelayProtocolVersion;
    out.sends.push_back({from, std::move(welcome), true});
}

void RelayRooms::JoinRandom(RelayPeerId from, std::uint32_t now, RelayActions& out) {
    const Peer& peer = _peers[from];
    if (!peer.room.empty()) {
        RelayMessage failed = Stamped(RelayKind::JoinFailed, now);
        failed.code = static_cast<std::uint16_t>(RelayErrorCode::AlreadyInRoom);
        failed.text = "Already in room " + peer.room;
        out.sends.push_back({from, std::move(failed), true});
        return;
    }
    // Rooms are tried in name order and the first that fits wins. One that already holds this user
    // id, through another connection, is passed over.
    for (auto& [name, room] : _rooms) {
        if (!room.Joinable()) continue;
        const bool sameUser = std::any_of(room.members.begin(), room.members.end(),
                                          [&](RelayPeerId member) { return _peers[member].userId == peer.userId; });
        if (sameUser) continue;
        Join(from, room, false, now, out);
        return;
    }
    RelayMessage failed = Stamped(RelayKind::JoinFailed, now);
    failed.code = static_cast<std::uint16_t>(RelayErrorCode::NoOpenRoom);
    failed.text = "No open room";
    out.sends.push_back({from, std::move(failed), true});
}

void RelayRooms::CreateRoom(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out) {
    const Peer& peer = _peers[from];
    auto fail = [&](RelayErrorCode code, std::string text) {
        RelayMessage failed = Stamped(RelayKind::CreateFailed, now);
        failed.code = static_cast<std::uint16_t>(code);
        failed.text = std::move(text);
        out.sends.push_back({from, std::move(failed), true});
    };
    if (!peer.room.empty()) return fail(RelayErrorCode::AlreadyInRoom, "Already in room " + peer.room);
    if (m.name.empty()) return fail(RelayErrorCode::BadRoomName, "A room needs a name");
    // Must precede the [] below, which would otherwise hand back the existing room and let its
    // settings be overwritten.
    if (_rooms.contains(m.name)) return fail(RelayErrorCode::RoomNameExists, "A room named " + m.name + " already exists");
    RoomState& room = _rooms[m.name];
    room.name = m.name;
    // With MaxRoomPlayers at 2, a request for 0 becomes 1 and a request for 20 becomes 2.
    room.maxPlayers = static_cast<std::uint8_t>(std::clamp<std::size_t>(m.maxPlayers, 1, MaxRoomPlayers));
    room.flags = m.flags;
    Join(from, room, true, now, out);
}

// Callers have already made sure that the peer is in no room and that this room has a place. The
// joiner gets RoomJoined, then the replay, and the others get PlayerEntered.
void RelayRooms::Join(RelayPeerId from, RoomState& room, bool created, std::uint32_t now, RelayActions& out) {
    Peer& peer = _peers[from];
    peer.room = room.name;
    room.members.push_back(from);
    // Empty rooms are removed in Leave, so a single member here means the room has just been
    // created.
    if (room.members.size() == 1) room.master = from;
    const bool publish = room.flags & RelayRoomPublishUserIds;

    RelayMessage joined = Stamped(RelayKind::RoomJoined, now);
    joined.name = room.name;
    joined.flags = static_cast<std::uint8_t>((created ? RelayJoinedCreated : 0) | (room.master == from ? RelayJoinedMaster : 0));
    joined.maxPlayers = room.maxPlayers;
    joined.scene = room.scene;
    for (RelayPeerId member : room.members) {
        const Peer& p = _peers[member];
        // Joiners always see their own id. In a room that does not publish ids, B joining A gets
        // an empty id for A and the real one for B.
        joined.players.push_back({publish || member == from ? p.userId : std::string(), p.nickname, member == room.master});
    }
    out.sends.push_back({from, std::move(joined), true});

    // The buffer: every live object first, then the last call per view and name, oldest first.
    for (const auto& [id, view] : room.views) out.sends.push_back({from, view.instantiated, true});
    // The buffer is sorted by view and name, not by time, so the order is restored from `order`:
    // calls numbered 5 on view 1 and 3 on view 2 go out as 3, 5. Replayed messages keep the stamp
    // of their first sending.
    std::vector<const BufferedCall*> calls;
    for (const auto& [key, call] : room.buffer) calls.push_back(&call);
    std::sort(calls.begin(), calls.end(), [](const BufferedCall* a, const BufferedCall* b) { return a->order < b->order; });
    for (const BufferedCall* call : calls) out.sends.push_back({from, call->call, true});

    RelayMessage entered = Stamped(RelayKind::PlayerEntered, now);
    entered.userId = publish ? peer.userId : std::string();
    entered.nickname = peer.nickname;
    SendToOthers(room, from, entered, true, out);
}

// Takes the peer out of its room and tells those who remain, in this order: its views destroyed,
// the player left, then any new master. The leaver itself is sent nothing here.
void RelayRooms::Leave(RelayPeerId peer, std::uint32_t now, RelayActions& out) {
    Peer& leaver = _peers[peer];
    auto found = _rooms.find(leaver.room);
    leaver.room.clear();
    if (found == _rooms.end()) return;
    RoomState& room = found->second;
    std::erase(room.members, peer);
    if (room.members.empty()) {
        // Views, buffer and the id counter go with the room, and nobody is left to tell. `room`
        // dangles after this, hence the return.
        _rooms.erase(found);
        return;
    }
    for (auto it = room.views.begin(); it != room.views.end();) {
        if (it->second.owner != peer) {
            ++it;
            continue;
        }
        // Copied out because the erase below invalidates the iterator, while the id is still
        // needed for the message.
        const std::uint32_t viewId = it->first;
        // Calls of a view must go with it, or a later joiner would be replayed calls for an object
        // it was never given.
        std::erase_if(room.buffer, [&](const auto& entry) { return entry.first.first == viewId; });
        it = room.views.erase(it);
        RelayMessage destroyed = Stamped(RelayKind::Destroyed, now);
        destroyed.viewId = viewId;
        SendToOthers(room, peer, destroyed, true, out);
    }
    const bool publish = room.flags & RelayRoomPublishUserIds;
    RelayMessage left = Stamped(RelayKind::PlayerLeft, now);
    left.userId = publish ? leaver.userId : std::string();
    SendToOthers(room, peer, left, true, out);
    if (room.master == peer) {
        // Members are kept in join order, so the front is the one who has been in the room
        // longest.
        room.master = room.members.front();
        RelayMessage master = Stamped(RelayKind::MasterChanged, now);
        master.userId = _peers[room.master].userId;
        SendToOthers(room, peer, master, true, out);
    }
}

void RelayRooms::SetScene(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out) {
    RoomState* room = RoomOf(from);
    if (!room) return Refuse(from, RelayErrorCode::NotInRoom, "Not in a room", now, out);
    if (room->master != from) return Refuse(from, RelayErrorCode::NotMaster, "Only the master sets the scene", now, out);
    // Kept for later joiners, who get it in RoomJoined; the master gets no echo of its own change.
    room->scene = m.scene;
    RelayMessage changed = Stamped(RelayKind::SceneChanged, now);
    changed.scene = m.scene;
    SendToOthers(*room, from, changed, true, out);
}

void RelayRooms::Instantiate(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out) {
    RoomState* room = RoomOf(from);
    if (!room) return Refuse(from, RelayErrorCode::NotInRoom, "Not in a room", now, out);
    const auto owned = std::count_if(room->views.begin(), room->views.end(),
                                     [&](const auto& entry) { return entry.second.owner == from; });
    // An eighth object passes and a ninth is refused. Views are removed only in Leave, so a player
    // at the limit stays there until leaving the room.
    if (static_cast<std::size_t>(owned) >= MaxViewsPerPlayer) {
        return Refuse(from, RelayErrorCode::TooManyViews, "No more than 8 objects per player", now, out);
    }
    RelayMessage made = Stamped(RelayKind::Instantiated, now);
    // Ids start at 1 in each room and count up; destroying a view does not give its id back.
    made.viewId = room->nextViewId++;
    made.userId = _peers[from].userId;
    made.name = m.name;
    made.position = m.position;
    made.rotation = m.rotation;
    made.group = m.group;
    room->views[made.viewId] = View{from, made};
    // The sender is included, as this is how it learns the id it must use in its calls and states.
    for (RelayPeerId member : room->members) out.sends.push_back({member, made, true});
}

// Passes an owner's call or state on to the rest of the room. Refusals here are only counted, with
// no answer to the sender.
void RelayRooms::Forward(RelayPeerId from, const RelayMessage& m, std::uint32_t now, RelayActions& out) {
    RoomState* room = RoomOf(from);
    const auto view = room ? room->views.find(m.viewId) : std::map<std::uint32_t, View>::iterator{};
    // `room` is tested first, so the placeholder iterator made for a missing room is never
    // compared or read.
    if (!room || view == room->views.end() || view->second.owner != from) {
        ++_refused;  // no such view in the sender's room, or someone else's
        return;
    }
    const bool isCall = m.kind == RelayKind::Call;
    RelayMessage forwarded = Stamped(isCall ? RelayKind::RemoteCall : RelayKind::RemoteState, now);
    forwarded.viewId = m.viewId;
    forwarded.userId = _peers[from].userId;
    forwarded.name = m.name;
    forwarded.values = m.values;
    // A trial run whose result is thrown away. A 20-byte user id alone adds 21 bytes with its
    // length, taking a 1010-byte call past the 1024 limit. Testing before the buffer is touched
    // keeps such a call out of later replays.
    try {
        (void)EncodeRelayMessage(forwarded);
    } catch (const std::invalid_argument&) {
        ++_refused;  // fitted the cap as sent, not with the sender's id and the stamp added
        return;
    }
    // States are not buffered; a joiner gets the owner's next one.
    if (isCall) {
        const auto key = std::make_pair(m.viewId, m.name);
        auto buffered = room->buffer.find(key);
        if (buffered == room->buffer.end()) {
            // The limit counts distinct names, so it is checked only for a new one: with eight
            // buffered, a ninth name is neither stored nor forwarded, while repeating one of the
            // eight still works.
            const auto names = std::count_if(room->buffer.begin(), room->buffer.end(),
                                             [&](const auto& entry) { return entry.first.first == m.viewId; });
            if (static_cast<std::size_t>(names) >= MaxCallNamesPerView) {
                ++_refused;
                return;
            }
            buffered = room->buffer.emplace(key, BufferedCall{}).first;
        }
        // Replaces the earlier call of that name and moves it to the end of the replay. The
        // counter is shared by all rooms; only the relative order within a room matters.
        buffered->second = BufferedCall{++_callOrder, forwarded};
    }
    // `isCall` doubles as the reliable flag: calls go reliable, states on the state channel.
    SendToOthers(*room, from, forwarded, isCall, out);
}

// Null when the peer is unknown or in no room. Uses find rather than [] so that a lookup adds no
// entries. The pointer holds until Leave removes the room.
RelayRooms::RoomState* RelayRooms::RoomOf(RelayPeerId peer) {
    auto p = _peers.find(peer);
    if (p == _peers.end() || p->second.room.empty()) return nullptr;
    auto room = _rooms.find(p->second.room);
    return room == _rooms.end() ? nullptr : &room->second;
}

// Counts and answers. JoinFailed and CreateFailed do not pass through here, so they are not in the
// refused count.
void RelayRooms::Refuse(RelayPeerId to, RelayErrorCode code, const std::string& text, std::uint32_t now,
                        RelayActions& out) {
    ++_refused;
    RelayMessage refused = Stamped(RelayKind::Refused, now);
    refused.code = static_cast<std::uint16_t>(code);
    refused.text = text;
    out.sends.push_back({to, std::move(refused), true});
}

// `except` need not be a member: Leave calls this after removing the leaver, and then everyone
// left is sent a copy.
void RelayRooms::SendToOthers(const RoomState& room, RelayPeerId except, const RelayMessage& m, bool reliable,
                              RelayActions& out) const {
    for (RelayPeerId member : room.members) {
        if (member != except) out.sends.push_back({member, m, reliable});
    }
}

RelayRoomSummary RelayRooms::Summarise(const RoomState& room) const {
    RelayRoomSummary s;
    s.name = room.name;
    for (RelayPeerId member : room.members) {
        const auto p = _peers.find(member);
        // Gives the real ids whether or not the room publishes them, and an empty text for a
        // member without an entry, so that positions still match the join order.
        s.userIds.push_back(p == _peers.end() ? std::string() : p->second.userId);
        if (member == room.master && p != _peers.end()) s.masterUserId = p->second.userId;
    }
    s.scene = room.scene;
    s.views = room.views.size();
    s.bufferedCalls = room.buffer.size();
    s.joinable = room.Joinable();
    return s;
}

std::vector<RelayRoomSummary> RelayRooms::Rooms() const {
    std::vector<RelayRoomSummary> out;
    for (const auto& [name, room] : _rooms) out.push_back(Summarise(room));
    return out;
}

std::optional<RelayRoomSummary> RelayRooms::Room(const std::string& name) const {
    auto found = _rooms.find(name);
    if (found == _rooms.end()) return std::nullopt;
    return Summarise(found->second);
}

}  // namespace services
