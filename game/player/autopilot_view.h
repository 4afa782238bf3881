#pragma once
#include <optional>

#include "engine/core/math.h"

namespace engine {
class PhysicsWorld;
}

// What the autopilot sees around the soldier, read from the physics world the way a player
// reads the screen: walls and the floor just ahead, a ladder within reach when a wall is too
// high to jump, enemies in the line of fire and enemy fire coming in. Distances are measured
// from the soldier's feet along `direction`.
struct AutopilotView {
    engine::Vec2 feet;
    int direction = 1;  // +1 toward larger x: the way to the goal
    int facing = 1;     // the way the soldier looks
    // The stage ends at a goal; without one (a boss stage) whatever stands in the way is
    // fought until it falls.
    bool hasGoal = true;
    bool grounded = false;
    bool laddered = false;

    // The nearest wall in front of the body and the height of its top above the feet (a wall
    // reaching higher than the scan reports the scan's top).
    std::optional<float> wallDistance;
    float wallHeight = 0.0f;

    // Where the floor just ahead stops carrying the soldier: a pit, spikes, a kill zone; and
    // whether it stands up from the floor (spikes), so that the feet must clear it.
    std::optional<float> hazardDistance;
    bool hazardStandsUp = false;
    // The same for the floor behind, read on a stage without a goal, where the fight may
    // lead back the way the soldier came.
    std::optional<float> hazardBehind;

    // With a wall ahead higher than a jump: the nearest ladder column whose foot is on this
    // level, as an offset along x from the feet, and its top.
    std::optional<float> ladderOffset;
    float ladderTop = 0.0f;

    // Enemies in the line of fire in front and behind (within FireRange and RearRange, or
    // both within BossRange on a stage without a goal; crates count: a shot breaks them
    // open), and how many enemies stand in the grenade's landing area ahead.
    std::optional<float> enemyAhead;
    std::optional<float> enemyBehind;
    // How tall each of them stands: a boss stands taller than a jump can see over.
    float enemyAheadHeight = 0.0f;
    float enemyBehindHeight = 0.0f;
    int enemiesInGrenadeRange = 0;
    // An enemy bullet or a moving killer coming at the body.
    bool incoming = false;
    // Something deadly that cannot be stopped runs after the soldier from behind (a killer
    // the size of a body, moving his way): there is no time to stand and shoot.
    bool pursued = false;
    // How far in front of the feet the weapon in hand hits (a shotgun or a launcher only close
    // in); a gun's bullets carry beyond the line of fire.
    float weaponReach = 1000.0f;
};

// Reads the view with raycasts and overlap tests on the physics layers "Ground", "Killer",
// "Ladder", "Enemy", "Crate" and "EnemyBullet". A few dozen queries a frame: the floor is read only
// under a soldier on the ground, ladders only in front of a high wall.
class AutopilotSenses {
public:
    static constexpr float BodyHalfWidth = 0.35f;
    static constexpr float FloorScan = 2.0f;     // how far ahead the floor is read
    static constexpr float WallScan = 1.6f;      // how far ahead walls are read
    static constexpr float WallTopScan = 4.7f;   // highest wall top measured (above a jump)
    // The soldier's jump rises 3.6 units (12 units/s against gravity 20): a wall measured
    // higher sends the autopilot to a ladder.
    static constexpr float JumpReach = 3.6f;
    static constexpr float LadderScan = 10.0f;   // ladders this far either side
    static constexpr float FireRange = 11.0f;    // enemies this far in front are shot at
    static constexpr float BossRange = 16.0f;    // without a goal: as far as the gun carries, both ways
    static constexpr float RearRange = 4.0f;     // enemies this close behind are turned to
    static constexpr float IncomingRange = 2.5f;
    static constexpr float PursuitRange = 14.0f;  // a pursuer this far behind is heard

    static AutopilotView Read(const engine::PhysicsWorld& physics, engine::Vec2 feet, int direction, bool grounded,
                              bool hasGoal = true);
};
