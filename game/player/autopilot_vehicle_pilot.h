#pragma once
#include "game/player/autopilot_flight_view.h"
#include "game/player/device_controls.h"

namespace engine {
class Entity;
class PhysicsWorld;
}  // namespace engine
class PlayerChopperComponent;
class PlayerSubmarineComponent;

// The autopilot in a vehicle: it flies the chopper and steers the submarine through a vehicle
// stage, forward (to larger x) at the height the way ahead allows, with the same command texts
// the controls send. The chopper is held up while below that height and let sink while above
// it; the submarine turns its thrust toward the speed it wants and thrusts while it points
// roughly that way. Everything depends only on what it reads and the game clock, so a run
// repeats exactly.
class AutopilotVehiclePilot {
public:
    // How far ahead the way is read, and the climb it plans with (below what the vehicles do).
    static constexpr float ChopperLookahead = 14.0f;
    static constexpr float ChopperSlope = 0.9f;
    static constexpr float SubmarineLookahead = 10.0f;
    static constexpr float SubmarineSlope = 0.8f;
    static constexpr float SubmarineCruise = 3.2f;        // units per second forward
    static constexpr float SubmarineHeightGain = 1.6f;    // vertical speed per unit off the target
    static constexpr float SteerTolerance = 6.0f;         // degrees of heading left alone
    static constexpr float ThrustCone = 35.0f;            // thrust only when pointing this close
    static constexpr float SpeedTolerance = 0.35f;
    static constexpr float MaxClimbAngle = 70.0f;         // never points further up or down
    static constexpr float Hysteresis = 0.08f;

    // The controls for the vehicle on `player`; false when it is not a vehicle.
    bool Decide(engine::Entity& player, const engine::PhysicsWorld& physics, DeviceControls::Held& held);
    void Reset() { *this = AutopilotVehiclePilot{}; }

    DeviceControls::Held FlyChopper(const FlightView& view, float moveSpeed);
    DeviceControls::Held SteerSubmarine(const FlightView& view, engine::Vec2 heading);

private:
    bool _climbing = false;
};
