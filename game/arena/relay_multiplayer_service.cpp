/*
 * Carries the arena's requests to the relay client and turns the client's events into replies and
 * reports. The client calls FromNetwork on its network thread; the event is posted to the
 * runtime's inbox, and OnMainThread changes the connection and room flags from there. Connect
 * keeps one waiting reply and the room requests share another, each taken by its answer or by a
 * disconnect, while other events go to MultiplayerServiceManager. When nothing answers at a local
 * address, the service may start a relay inside the game and connect once more.
 */
#include "game/arena/relay_multiplayer_service.h"

#include <random>

#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "game/arena/multiplayer_service_manager.h"
#include "game/arena/network_values.h"
#include "game/persistence/player_data_manager.h"
#include "services/relay/relay_client.h"
#include "services/relay/relay_server.h"

namespace {

RelayAddressModel& configured() {
    static RelayAddressModel address;
    return address;
}

int PortOf(const RelayAddressModel& address) { return address.port > 0 ? address.port : QUILLFIRE_RELAY_PORT; }

// Compared as plain text: any other spelling of this machine does not count, and no local relay is
// started for it.
bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost"; }

// A user id for a player who has not logged in: new for each run, like a guest's.
std::string RunUserId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> hex(0, 15);
    std::string id = "guest-";
    // Twelve hexadecimal digits are 48 random bits, enough to make two guests with the same id
    // very unlikely.
    for (int i = 0; i < 12; ++i) id += "0123456789abcdef"[hex(device)];
    return id;
}

// Names longer than the relay takes are cut (the relay would refuse the whole message).
std::string Fit(std::string text) {
    if (text.size() > services::RelayMaxNameBytes) text.resize(services::RelayMaxNameBytes);
    return text;
}

services::RelayMessage Message(services::RelayKind kind) {
    services::RelayMessage m;
    m.kind = kind;
    return m;
}

}  // namespace

void RelayMultiplayerService::Configure(RelayAddressModel address) { configured() = std::move(address); }

RelayAddressModel RelayMultiplayerService::Configured() { return configured(); }

RelayMultiplayerService::RelayMultiplayerService(RelayAddressModel address)
    : _address(std::move(address)), _alive(std::make_shared<int>(0)) {
    _client = std::make_unique<services::RelayClient>([this](services::RelayClientEvent event) { FromNetwork(std::move(event)); });
}

RelayMultiplayerService::~RelayMultiplayerService() {
    // The client goes first, while the mutex, inbox handle and token its callback uses still
    // exist, and before the local relay it may be connected to.
    _client.reset();  // the network thread ends here: nothing is posted after this
    _localRelay.reset();
}

void RelayMultiplayerService::FromNetwork(services::RelayClientEvent event) {
    // The network thread: everything is handled on the main thread, at the inbox's drain.
    std::shared_ptr<engine::Inbox> inbox;
    {
        // StartConnecting replaces the handle on the main thread. The lock covers only the copy,
        // so posting does not hold it.
        const std::lock_guard<std::mutex> lock(_inboxMutex);
        inbox = _inbox.lock();
    }
    // The runtime that owned the inbox has gone, so there is no main thread left to handle the
    // event and it is dropped.
    if (!inbox) return;
    // An event may still lie in the inbox when the service is destroyed. It holds `_alive` weakly
    // and tests it first, so that a dead `this` is never used.
    inbox->post([this, alive = std::weak_ptr<int>(_alive), event = std::move(event)]() mutable {
        if (alive.lock()) OnMainThread(std::move(event));
    });
}

void RelayMultiplayerService::Connect(ServiceReply<ServiceDone> reply) {
    if (_connected) {
        reply.Succeed({});
        return;
    }
    _connectReply = reply;
    _triedLocalRelay = false;
    const std::string playerId = PlayerDataManager::GetValue(EnumPlayerDetails::PlayerId);
    if (!playerId.empty()) {
        // A stored player id takes the place of a guest id. Without one, the guest id made for the
        // first connect is kept, so the player stays the same when this service connects again.
        _userId = Fit(playerId);
    } else if (_userId.empty()) {
        _userId = RunUserId();
    }
    _nickname = Fit(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerName));
    StartConnecting();
}

void RelayMultiplayerService::StartConnecting() {
    {
        const std::lock_guard<std::mutex> lock(_inboxMutex);
        // The handle is taken anew for each attempt, so events go to the inbox of the runtime that
        // is current now.
        _inbox = engine::Runtime::current().inboxHandle();
    }
    _client->Connect(_address.host, PortOf(_address), _userId, _nickname, ConnectTimeoutMs);
}

bool RelayMultiplayerService::IsConnected() const { return _connected; }

bool RelayMultiplayerService::StartLocalRelay() {
    auto relay = std::make_unique<services::RelayServer>();
    std::string error;
    if (!relay->Start(_address.host, PortOf(_address), &error)) {
        engine::Log::info("No arena relay started here (" + error + "); connecting again");
        return false;
    }
    engine::Log::info("Nothing answered at " + _address.host + ":" + std::to_string(PortOf(_address)) +
                      "; the arena relay now runs inside this game");
    // Kept only after a successful start; a relay that failed to start is discarded on return.
    _localRelay = std::move(relay);
    return true;
}

void RelayMultiplayerService::OnMainThread(services::RelayClientEvent event) {
    using Type = services::RelayClientEvent::Type;
    switch (event.type) {
        case Type::Connected:
            _connected = true;
            engine::Log::info("Connected to the arena relay as " + _userId);
            if (_connectReply) {
                // The reply is copied out and its slot cleared before the call, because the
                // receiver may make a new request whose own reply must not be wiped.
                const ServiceReply<ServiceDone> reply = *_connectReply;
                _connectReply.reset();
                reply.Succeed({});
            }
            break;
        case Type::Disconnected:
            OnDisconnected(services::RelayDisconnectCauseName(event.cause),
                           event.cause == services::RelayDisconnectCause::ConnectFailed);
            break;
        case Type::Message: OnMessage(event); break;
    }
}

void RelayMultiplayerService::OnDisconnected(const std::string& cause, bool connectFailed) {
    // A local relay is tried only if the connect itself failed, a caller still waits, the address
    // permits it and the host is this machine. `_triedLocalRelay` limits this to once per Connect:
    // a second failure falls through and is given to the caller.
    if (connectFailed && _connectReply && !_triedLocalRelay && _address.startWhenAbsent && IsLoopback(_address.host)) {
        _triedLocalRelay = true;
        // The result is not needed. If the start failed because another process had just taken the
        // port, that may be a relay, and the second attempt can reach it.
        StartLocalRelay();
        StartConnecting();
        return;
    }
    // The flags are cleared before any reply runs, so a receiver that asks for a room at once is
    // refused instead of waiting on a dead connection.
    _connected = false;
    _inRoom = false;
    _isMaster = false;
    // A request still waiting takes the disconnect as its answer; otherwise it is news of its own.
    bool answered = false;
    if (_connectReply) {
        const ServiceReply<ServiceDone> reply = *_connectReply;
        _connectReply.reset();
        reply.Fail(cause);
        answered = true;
    }
    if (_roomReply) {
        const ServiceReply<RoomAnswerModel> reply = *_roomReply;
        _roomReply.reset();
        reply.Fail(cause);
        answered = true;
    }
    if (!answered) MultiplayerServiceManager::Disconnected(cause);
}

void RelayMultiplayerService::OnMessage(const services::RelayClientEvent& event) {
    using services::RelayKind;
    const services::RelayMessage& m = event.message;
    // Join and create share one waiting reply, so room requests must be made one at a time. The
    // slot is emptied before the reply runs, which lets a failed join ask for a create from inside
    // its answer.
    auto answer = [this](RoomAnswerModel room) {
        if (!_roomReply) {
            engine::Log::warning("The relay answered a room request no one made; ignored");
            return;
        }
        const ServiceReply<RoomAnswerModel> reply = *_roomReply;
        _roomReply.reset();
        reply.Succeed(std::move(room));
    };
    switch (m.kind) {
        case RelayKind::RoomJoined: {
            // Set before the answer is given, so its receiver can already make objects and send
            // calls.
            _inRoom = true;
            _isMaster = m.flags & services::RelayJoinedMaster;
            RoomAnswerModel room;
            room.joined = true;
            room.roomName = m.name;
            room.scene = m.scene;
            answer(std::move(room));
            break;
        }
        // A refusal is still an answer: it goes through Succeed with `joined` false, and Fail is
        // left for a missing connection. The caller can thus tell a full or missing room from a
        // lost service, and use `nameExists` to try joining instead.
        case RelayKind::JoinFailed:
        case RelayKind::CreateFailed: {
            RoomAnswerModel room;
            room.code = m.code;
            room.message = m.text;
            room.nameExists = m.code == static_cast<std::uint16_t>(services::RelayErrorCode::RoomNameExists);
            answer(std::move(room));
            break;
        }
        case RelayKind::Refused: engine::Log::warning("The arena relay refused a request: " + m.text); break;
        case RelayKind::PlayerEntered: engine::Log::info("Player " + m.userId + " (" + m.nickname + ") joined the room"); break;
        case RelayKind::PlayerLeft: engine::Log::info("Player " + m.userId + " left the room"); break;
        case RelayKind::MasterChanged:
            // The role is only gained here; leaving the room or losing the connection takes it
            // away.
            if (m.userId == _userId) _isMaster = true;
            break;
        case RelayKind::SceneChanged: MultiplayerServiceManager::RoomSceneChanged(m.scene); break;
        case RelayKind::Instantiated: {
            NetworkObjectModel object;
            object.viewId = m.viewId;
            object.ownerUserId = m.userId;
            object.templateName = m.name;
            object.position = {m.position.x, m.position.y};
            object.rotation = DegreesOfQuaternion(m.rotation);
            object.group = m.group;
            MultiplayerServiceManager::Instantiated(object);
            break;
        }
        case RelayKind::Destroyed: MultiplayerServiceManager::Destroyed(m.viewId); break;
        case RelayKind::RemoteCall:
            // The stamp is divided into the seconds the game counts in: 2500 becomes 2.5.
            MultiplayerServiceManager::Call(m.viewId, m.userId, m.name, m.values, m.stamp / 1000.0);
            break;
        case RelayKind::RemoteState:
            MultiplayerServiceManager::State(m.viewId, m.userId, m.values, m.stamp / 1000.0);
            break;
        case RelayKind::LeftRoom:
            if (!_inRoom) break;  // this side left: the game heard of it when it asked
            _inRoom = false;
            _isMaster = false;
            MultiplayerServiceManager::LeftRoom();
            break;
        default: break;
    }
}

void RelayMultiplayerService::JoinRandomRoom(ServiceReply<RoomAnswerModel> reply) {
    if (!_connected) {
        // Without a connection no answer would come, so the request fails at once with a cause
        // name, just as a connection lost while waiting would.
        reply.Fail(services::RelayDisconnectCauseName(services::RelayDisconnectCause::ServerTimeout));
        return;
    }
    // Stored before the message goes out, so the answer finds its reply waiting.
    _roomReply = reply;
    Send(Message(services::RelayKind::JoinRandom));
}

void RelayMultiplayerService::CreateRoom(const RoomOptionsModel& options, ServiceReply<RoomAnswerModel> reply) {
    if (!_connected) {
        reply.Fail(services::RelayDisconnectCauseName(services::RelayDisconnectCause::ServerTimeout));
        return;
    }
    _roomReply = reply;
    services::RelayMessage m = Message(services::RelayKind::CreateRoom);
    m.name = Fit(options.name);
    // The field is one byte, so the number is clamped before it is narrowed: 300 becomes 255 where
    // a bare cast would give 44, and 0 becomes 1.
    m.maxPlayers = static_cast<std::uint8_t>(std::clamp(options.maxPlayers, 1, 255));
    m.flags = static_cast<std::uint8_t>((options.isVisible ? services::RelayRoomVisible : 0) |
                                        (options.isOpen ? services::RelayRoomOpen : 0) |
                                        (options.publishUserId ? services::RelayRoomPublishUserIds : 0));
    Send(std::move(m));
}

void RelayMultiplayerService::SetNickName(const std::string& nickname) {
    _nickname = Fit(nickname);
    services::RelayMessage m = Message(services::RelayKind::SetNickname);
    m.nickname = _nickname;
    Send(std::move(m));
}

void RelayMultiplayerService::LeaveRoom() {
    if (!_inRoom) return;
    // Cleared now and not when the relay confirms: later calls and states stop at their own
    // checks, and the relay's LeftRoom message is recognised as the result of this request.
    _inRoom = false;
    _isMaster = false;
    Send(Message(services::RelayKind::LeaveRoom));
}

void RelayMultiplayerService::SetRoomScene(const std::string& sceneName) {
    // The other players follow the room's scene, so a request from a device that is not the master
    // is ignored.
    if (!IsMasterClient()) return;
    services::RelayMessage m = Message(services::RelayKind::SetScene);
    m.scene = Fit(sceneName);
    Send(std::move(m));
}

void RelayMultiplayerService::Instantiate(const std::string& templateName, engine::Vec2 position, float rotation, int group) {
    if (!_inRoom) {
        engine::Log::warning("'" + templateName + "' not made: not in a room");
        return;
    }
    // Nothing is made here. The object appears on this device too only when the relay's
    // Instantiated message arrives, carrying the view id and the owner.
    services::RelayMessage m = Message(services::RelayKind::Instantiate);
    m.name = Fit(templateName);
    m.position = {position.x, position.y, 0.0f};
    m.rotation = QuaternionOfDegrees(rotation);
    m.group = static_cast<std::uint8_t>(std::clamp(group, 0, 255));
    Send(std::move(m));
}

void RelayMultiplayerService::SendCall(std::uint32_t viewId, const std::string& name, const NetworkValues& values) {
    // Dropped without a log line, unlike Instantiate, since views can go on sending for a while
    // after the room is left.
    if (!_inRoom) return;
    services::RelayMessage m = Message(services::RelayKind::Call);
    m.viewId = viewId;
    m.name = Fit(name);
    m.values = values;
    Send(std::move(m));
}

void RelayMultiplayerService::SendState(std::uint32_t viewId, const NetworkValues& values) {
    if (!_inRoom) return;
    services::RelayMessage m = Message(services::RelayKind::State);
    m.viewId = viewId;
    m.values = values;
    Send(std::move(m));
}

double RelayMultiplayerService::Time() const { return _client->NetworkTime(); }

void RelayMultiplayerService::Send(services::RelayMessage message) { _client->Send(std::move(message)); }
