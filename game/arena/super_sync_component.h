#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/arena/network_view_component.h"

namespace engine {
class RigidBody2D;
}

// The arena character's state stream: the owner writes its position, rotation and body velocity;
// the other device's copy smooths towards them. The copy is moved only by the stream: its body
// becomes kinematic (no gravity, no pushing) and its colliders triggers (the local soldier passes
// through it).
//
// Each message sets the body's velocity to the received one and the target to the received
// position led by velocity x delay, the delay being the service's time since the relay stamped
// the message, clamped to 0..0.25 s. Each frame the copy moves 10% of the way to the target and
// turns 10% of the way to the received rotation, facing the way it moves. After 0.5 s without a
// message the lead and the velocity stop: the copy settles on the last reported position. Until
// the first message the copy stays where it was made.
class SuperSyncComponent : public engine::Component, public INetworkStateComponent {
public:
    static constexpr float SmoothFactor = 0.1f;
    static constexpr double MaxDelaySeconds = 0.25;
    static constexpr double LeadSeconds = 0.5;

    services::RelayVec3 realPosition;
    services::RelayQuat realRotation;
    engine::Vec2 remoteVelocity;  // received velocity x delay

    void onStart() override;
    void onUpdate() override;

    void WriteNetworkState(NetworkValues& values) override;
    void ReadNetworkState(const NetworkValues& values, double sentTime) override;

    bool HasReceived() const { return _received; }
    std::uint64_t DroppedStates() const { return _dropped; }

private:
    bool IsMine() const;
    engine::RigidBody2D* Body();

    engine::Ref<engine::RigidBody2D> _body;
    bool _received = false;
    bool _leading = false;
    engine::Vec2 _receivedPosition;
    double _lastMessage = 0.0;
    std::uint64_t _dropped = 0;
};
