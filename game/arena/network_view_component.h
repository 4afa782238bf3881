#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/arena/multiplayer_service.h"

// A component whose state the view streams: written by the owner at the service's send rate,
// read on the other devices. A view streams every such component of its entity, in order.
class INetworkStateComponent {
public:
    virtual ~INetworkStateComponent() = default;
    virtual void WriteNetworkState(NetworkValues& values) = 0;
    // `sentTime` is the service's time stamp of the message.
    virtual void ReadNetworkState(const NetworkValues& values, double sentTime) = 0;
};

// A component that answers remote calls by name.
class INetworkCallComponent {
public:
    virtual ~INetworkCallComponent() = default;
    // True when the name is one of this component's calls (whatever became of the values).
    virtual bool ReceiveNetworkCall(const std::string& name, const NetworkValues& values) = 0;
};

// The network view of an object the service made: its view id, whether this device owns it and
// the owner's user id. The owner sends the view's state and calls; the other devices receive them.
class NetworkViewComponent : public engine::Component {
public:
    void Assign(std::uint32_t viewId, std::string ownerUserId, bool isMine);

    std::uint32_t ViewId() const { return _viewId; }
    // An object no one has assigned (not made by the service) counts as this device's own.
    bool IsMine() const { return _isMine; }
    const std::string& OwnerUserId() const { return _ownerUserId; }

    // Owner only: a remote call to the other players of the room.
    void SendCall(const std::string& name, const NetworkValues& values = {});

    void ReceiveCall(const std::string& name, const NetworkValues& values);
    void ReceiveState(const NetworkValues& values, double sentTime);

    void onUpdate() override;
    void onDestroy() override;

private:
    std::uint32_t _viewId = 0;
    std::string _ownerUserId;
    bool _isMine = true;
    double _sinceState = 0.0;
};
