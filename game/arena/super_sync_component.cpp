/*
 * Fills a value list with a character's position, rotation and velocity, and plays such a list
 * back on the other devices' copies. ReadNetworkState stores a target and sets the body's
 * velocity; onUpdate does the moving, one step per frame, so a copy keeps gliding between
 * messages. IsMine decides which role onStart and onUpdate take.
 */
#include "game/arena/super_sync_component.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "game/arena/multiplayer_service_manager.h"
#include "game/arena/network_values.h"

namespace {
// The shortest way from one angle to another, in degrees.
float AngleLerp(float from, float to, float t) {
    // fmod leaves a difference between -360 and 360, and the two corrections bring it to
    // -180..180. From 350 to 10 the raw -340 becomes 20, so with t 0.1 the result is 352, not 316.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * t;
}
}  // namespace

bool SuperSyncComponent::IsMine() const {
    const auto* view = entity().getComponent<NetworkViewComponent>();
    // An entity without a network view counts as owned, so it is not turned into a stream-driven
    // copy.
    return !view || view->IsMine();
}

engine::RigidBody2D* SuperSyncComponent::Body() {
    if (!_body) _body = entity().getComponent<engine::RigidBody2D>();
    return _body.get();
}

void SuperSyncComponent::onStart() {
    if (IsMine()) return;
    if (engine::RigidBody2D* body = Body()) {
        body->setBodyType(engine::BodyType::Kinematic);
        body->setVelocity({0.0f, 0.0f});
    }
    for (engine::Collider2D* collider : entity().getComponents<engine::Collider2D>()) {
        collider->isTrigger = true;
        collider->rebuild();
    }
}

void SuperSyncComponent::WriteNetworkState(NetworkValues& values) {
    const engine::Vec2 p = entity().position();
    // ReadNetworkState reads the values by this order, so change both together. An entity with no
    // body sends zero velocity.
    values.push_back(services::RelayVec3{p.x, p.y, 0.0f});
    values.push_back(QuaternionOfDegrees(entity().rotation()));
    const engine::Vec2 v = Body() ? Body()->velocity() : engine::Vec2{};
    values.push_back(services::RelayVec2{v.x, v.y});
}

void SuperSyncComponent::ReadNetworkState(const NetworkValues& values, double sentTime) {
    const auto position = values.size() == 3 ? ReadVec3(values[0]) : std::nullopt;
    const auto rotation = values.size() == 3 ? ReadQuat(values[1]) : std::nullopt;
    const auto velocity = values.size() == 3 ? ReadVec2(values[2]) : std::nullopt;
    if (!position || !rotation || !velocity) {
        // Logged at the first and then every hundredth, so a bad sender cannot fill the log.
        if (_dropped++ % 100 == 0) {
            engine::Log::warning("A state for " + entity().path() + " dropped: expected a position, a rotation and a velocity, got " +
                                 DescribeValues(values));
        }
        // The previous target stays in force and _lastMessage is untouched, so a run of bad states
        // counts as silence.
        return;
    }
    // For a state sent at 10.0 and read at 10.1 with velocity 5, the target leads by 0.5; a gap of
    // 2 s is cut to 0.25.
    const double delay = std::clamp(std::fabs(MultiplayerServiceManager::Service().Time() - sentTime), 0.0, MaxDelaySeconds);
    const engine::Vec2 v{velocity->x, velocity->y};
    if (engine::RigidBody2D* body = Body()) body->setVelocity(v);
    remoteVelocity = v * static_cast<float>(delay);
    _receivedPosition = {position->x, position->y};
    realPosition = {position->x + remoteVelocity.x, position->y + remoteVelocity.y, position->z};
    realRotation = *rotation;
    _received = true;
    _leading = true;
    _lastMessage = engine::Time::unscaledTime();
}

void SuperSyncComponent::onUpdate() {
    if (IsMine() || !_received) return;
    // _leading makes this run once per silence; the next good message sets it again.
    if (_leading && engine::Time::unscaledTime() - _lastMessage > LeadSeconds) {
        _leading = false;
        remoteVelocity = {};
        realPosition = {_receivedPosition.x, _receivedPosition.y, realPosition.z};
        if (engine::RigidBody2D* body = Body()) body->setVelocity({0.0f, 0.0f});
    }
    entity().setPosition(engine::lerp(entity().position(), {realPosition.x, realPosition.y}, SmoothFactor));
    entity().setRotation(AngleLerp(entity().rotation(), DegreesOfQuaternion(realRotation), SmoothFactor));
    if (engine::RigidBody2D* body = Body()) {
        const float vx = body->velocity().x;
        // At 0.1 or below the last facing stays, so a copy nearly at rest does not flip back and
        // forth.
        if (std::fabs(vx) > 0.1f) entity().setLocalScale({vx < 0.0f ? -1.0f : 1.0f, 1.0f});
    }
}
