#pragma once
#include <optional>

#include "engine/core/math.h"

namespace engine {
class PhysicsWorld;
}

// What the autopilot sees ahead of a vehicle that flies or swims forward: the band of heights
// its middle can keep right now so that, climbing or sinking by at most `slope` units per unit
// forward, it passes everything up to the lookahead without touching ground or anything deadly
// (killer tiles, spikes, kill zones), with `halfSize` (plus room to spare) around its middle;
// and a prisoner waiting on the way.
struct FlightView {
    engine::Vec2 position;
    engine::Vec2 velocity;
    float low = 0.0f;
    float high = 0.0f;
    // The middle of the opening the band leads into, where the way ahead is tightest; empty
    // when nothing ahead narrows it.
    std::optional<float> gate;
    // The height at which the body touches the nearest prisoner still waiting ahead (or under
    // it), to free him on the way.
    std::optional<float> prisoner;

    // Where to be: down or up to a prisoner ahead as far as the band allows; otherwise the
    // middle of the band, kept away from its edges.
    float TargetHeight() const;
};

// Reads the way ahead with point tests and vertical rays, column by column, on the physics
// layers "Ground" and "Killer" (triggers included), and the prisoners on the layer "Pickup".
class AutopilotFlightSenses {
public:
    static constexpr float ColumnStep = 0.5f;
    static constexpr float Room = 0.35f;  // kept free around the body
    // How far above a prisoner's feet the body's lower edge passes to touch him.
    static constexpr float PrisonerTouch = 0.4f;

    static FlightView Read(const engine::PhysicsWorld& physics, engine::Vec2 position, engine::Vec2 velocity,
                           engine::Vec2 halfSize, float slope, float lookahead);
};
