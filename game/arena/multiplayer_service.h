#pragma once
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "game/online/service_request.h"
#include "services/relay/relay_protocol.h"

// The parameters of remote calls and the values of the state stream, in the service's own
// representation of numbers, enumerations, vectors and quaternions.
using NetworkValue = services::RelayValue;
using NetworkValues = services::RelayValues;

// The options of a room this device creates.
struct RoomOptionsModel {
    std::string name;
    int maxPlayers = 2;
    bool isVisible = true;
    bool isOpen = true;
    bool publishUserId = true;  // every player sees the others' user ids
};

// How a join or a create ended: in the room, or refused with the service's code and message.
struct RoomAnswerModel {
    bool joined = false;
    std::string roomName;
    std::string scene;  // the scene the room's master has loaded (empty: none yet)
    int code = 0;
    std::string message;
    bool nameExists = false;  // a create refused because a room of that name exists
};

// An object the service has made in the room, on every device.
struct NetworkObjectModel {
    std::uint32_t viewId = 0;
    std::string ownerUserId;
    std::string templateName;
    engine::Vec2 position;
    float rotation = 0.0f;  // degrees
    int group = 0;
};

// The real-time multiplayer service as the arena uses it. Requests answer through their reply,
// on the main thread; what the service reports by itself (a disconnect, objects, calls, states)
// reaches MultiplayerServiceManager on the main thread.
class IMultiplayerService {
public:
    virtual ~IMultiplayerService() = default;

    // Connects with the application's settings; fails with the name of the disconnect cause.
    virtual void Connect(ServiceReply<ServiceDone> reply) = 0;
    virtual bool IsConnected() const = 0;
    virtual void JoinRandomRoom(ServiceReply<RoomAnswerModel> reply) = 0;
    virtual void CreateRoom(const RoomOptionsModel& options, ServiceReply<RoomAnswerModel> reply) = 0;
    virtual void SetNickName(const std::string& nickname) = 0;
    virtual void LeaveRoom() = 0;
    virtual bool InRoom() const = 0;
    virtual bool IsMasterClient() const = 0;
    // The master's scene, which the other players load.
    virtual void SetRoomScene(const std::string& sceneName) = 0;
    // This device's user id on the service.
    virtual std::string UserId() const = 0;

    // The service makes the object on every device in the room, with a view id of its own.
    virtual void Instantiate(const std::string& templateName, engine::Vec2 position, float rotation, int group) = 0;
    // To the other players of the room, buffered for players who join later.
    virtual void SendCall(std::uint32_t viewId, const std::string& name, const NetworkValues& values) = 0;
    // To the other players of the room, unreliable: a lost state is replaced by the next.
    virtual void SendState(std::uint32_t viewId, const NetworkValues& values) = 0;
    // The service's clock in seconds, the same on every device of the room.
    virtual double Time() const = 0;
    // How many states a view sends each second.
    virtual float SendRate() const = 0;
};
