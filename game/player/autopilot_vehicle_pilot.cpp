#include "game/player/autopilot_vehicle_pilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/player/player_chopper_component.h"
#include "game/player/player_submarine_component.h"

namespace {
// The half size of a vehicle's body: its collider's box, or its circle.
engine::Vec2 HalfSize(const engine::Entity& vehicle) {
    if (const auto* box = vehicle.getComponent<engine::BoxCollider2D>()) return box->size * 0.5f;
    if (const auto* circle = vehicle.getComponent<engine::CircleCollider2D>()) return {circle->radius, circle->radius};
    return {0.5f, 0.5f};
}

engine::Vec2 Velocity(const engine::Entity& vehicle) {
    const auto* body = vehicle.getComponent<engine::RigidBody2D>();
    return body ? body->velocity() : engine::Vec2{};
}

float Degrees(engine::Vec2 v) { return std::atan2(v.y, v.x) * engine::kRadToDeg; }

float Wrap(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}
}  // namespace

bool AutopilotVehiclePilot::Decide(engine::Entity& player, const engine::PhysicsWorld& physics,
                                   DeviceControls::Held& held) {
    if (auto* chopper = player.getComponent<PlayerChopperComponent>()) {
        const FlightView view = AutopilotFlightSenses::Read(physics, player.position(), Velocity(player),
                                                            HalfSize(player), ChopperSlope, ChopperLookahead);
        held = FlyChopper(view, chopper->moveSpeed);
        return true;
    }
    if (auto* submarine = player.getComponent<PlayerSubmarineComponent>()) {
        const FlightView view = AutopilotFlightSenses::Read(physics, player.position(), Velocity(player),
                                                            HalfSize(player), SubmarineSlope, SubmarineLookahead);
        held = SteerSubmarine(view, submarine->ThrustDirection());
        return true;
    }
    return false;
}

DeviceControls::Held AutopilotVehiclePilot::FlyChopper(const FlightView& view, float moveSpeed) {
    DeviceControls::Held held;
    const float target = view.TargetHeight();
    const float y = view.position.y;
    const bool wantUp = y < target - Hysteresis || (_climbing && y < target + Hysteresis);
    // Not flying forward (before the first climb, after a respawn, against a wall): only a new
    // press gives the chopper its speed, so a held climb is let go for a frame first.
    const bool stalled = view.velocity.x < moveSpeed * 0.5f;
    if (stalled) {
        _climbing = !_climbing;
    } else {
        _climbing = wantUp;
    }
    held.jump = _climbing;
    return held;
}

DeviceControls::Held AutopilotVehiclePilot::SteerSubmarine(const FlightView& view, engine::Vec2 heading) {
    DeviceControls::Held held;
    const float rise = std::clamp((view.TargetHeight() - view.position.y) * SubmarineHeightGain, -SubmarineCruise,
                                  SubmarineCruise);
    const engine::Vec2 wanted{SubmarineCruise, rise};
    const engine::Vec2 push = wanted - view.velocity;
    if (push.length() < SpeedTolerance || heading.lengthSquared() < 0.5f) return held;
    // Pushing back would turn it round: too fast, it points the way it wants to go and slows by
    // drifting.
    const bool braking = push.x < -SpeedTolerance;
    const float aim = std::clamp(Degrees(braking ? wanted : push), -MaxClimbAngle, MaxClimbAngle);
    const float error = Wrap(aim - Degrees(heading));
    if (error > SteerTolerance) held.moveLeft = true;  // counter-clockwise
    if (error < -SteerTolerance) held.moveRight = true;
    held.jump = std::fabs(error) < ThrustCone && !braking;
    return held;
}
