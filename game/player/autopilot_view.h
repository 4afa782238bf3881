#pragma once
#include <optional>

#include "engine/core/math.h"

namespace engine {
class PhysicsWorld;
}

// What the autopilot sees around the soldier, read from the physics world the way a player
// reads the screen: walls and the floor ahead, ladders and springs within reach, enemies in
// the line of fire and enemy bullets coming in. Distances are measured from the soldier's
// feet along `direction`.
struct AutopilotView {
    engine::Vec2 feet;
    int direction = 1;  // +1 toward larger x: the way to the goal
    int facing = 1;     // the way the soldier looks
    bool grounded = false;
    bool laddered = false;

    // The nearest wall in front of the body and the height of its top above the feet (a wall
    // reaching higher than the scan reports the scan's top).
    std::optional<float> wallDistance;
    float wallHeight = 0.0f;

    // Where the floor ahead stops carrying the soldier (a pit, spikes, a kill zone), and where
    // firm floor comes back after it (empty when not within the scan).
    std::optional<float> hazardDistance;
    std::optional<float> hazardEnd;
    // Where the floor ahead drops to a lower level that still carries the soldier.
    std::optional<float> stepDownDistance;

    // The nearest ladder column whose foot the soldier can reach on this level: its centre
    // (as an offset from the feet along x) and its top.
    std::optional<float> ladderOffset;
    float ladderTop = 0.0f;
    // The nearest spring on this level (offset along x).
    std::optional<float> springOffset;

    // Enemies in the line of fire in front and behind, and how many stand in the grenade's
    // landing area ahead.
    std::optional<float> enemyAhead;
    std::optional<float> enemyBehind;
    int enemiesInGrenadeRange = 0;
    // An enemy bullet or a moving killer coming at the body.
    bool incoming = false;
};

// Reads the view with raycasts and overlap tests. Layers come from the physics layer names
// "Ground", "Killer", "Ladder", "Enemy", "EnemyBullet" and "Trigger".
class AutopilotSenses {
public:
    static constexpr float BodyHalfWidth = 0.35f;
    static constexpr float FloorScan = 8.0f;     // how far ahead the floor is read
    static constexpr float WallScan = 1.6f;      // how far ahead walls are read
    static constexpr float WallTopScan = 8.0f;   // highest wall top measured
    static constexpr float LadderScan = 10.0f;   // ladders and springs this far either side
    static constexpr float FireRange = 11.0f;    // enemies this far in front are shot at
    static constexpr float RearRange = 4.0f;     // enemies this close behind are turned to
    static constexpr float IncomingRange = 2.5f;

    static AutopilotView Read(const engine::PhysicsWorld& physics, engine::Vec2 feet, int direction);
};
