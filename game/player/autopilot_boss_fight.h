#pragma once
#include <optional>

#include "engine/core/math.h"
#include "game/player/device_controls.h"

namespace engine {
class PhysicsWorld;
}

// What the autopilot sees of a boss fight around the soldier: the nearest part of a boss (the
// flying chain of parts moved along its path rather than by physics, or something standing in
// place taller than a soldier, like the spawners), the nearest enemy of any kind, whether one is in the line
// of fire, and enemy fire coming in.
struct BossFightView {
    engine::Vec2 feet;
    int facing = 1;
    bool grounded = false;
    // Signed gaps along x from the soldier's body to the nearest boss part and enemy.
    std::optional<float> boss;
    std::optional<float> enemy;
    float bossEdgeX = 0.0f;  // the world x of that boss part's side facing the soldier
    bool bossFlies = false;  // the nearest boss part is off the ground, moving along its path
    // An enemy straight ahead of the gun within the fight's range.
    bool inLineOfFire = false;
    bool incoming = false;
    // No floor a step behind or ahead (a pit): the fight does not walk into it.
    bool floorBehind = true;
    bool floorAhead = true;
};

// The autopilot's fight with the second and third bosses on a stage without a goal, from the
// moment a boss is in sight: it faces the nearest enemy and keeps firing while one is in the
// line of fire, and jumps enemy fire coming in. It stands off between HoldNear and HoldFar
// from the nearest any part of the boss has come lately (a flying boss's chain sweeps round
// its path, so where one part is now says little), walking up when further and backing away
// from a flying part that comes closer.
class AutopilotBossFight {
public:
    static constexpr float SightRange = 22.0f;
    static constexpr float HoldNear = 5.0f;
    static constexpr float HoldFar = 7.5f;
    // From a boss standing in place (that sends others out), further: room to shoot them down.
    static constexpr float StandOffFar = 10.0f;
    static constexpr float ForgetSeconds = 3.0f;  // a boss out of sight this long: the fight is over
    static constexpr float JumpHoldSeconds = 0.12f;

    static BossFightView Read(const engine::PhysicsWorld& physics, engine::Vec2 feet, int facing, bool grounded);

    // True while a boss has been in sight lately.
    bool Engaged(const BossFightView& view, double now);
    DeviceControls::Held Decide(const BossFightView& view, double now);
    void Reset() { *this = AutopilotBossFight{}; }

private:
    double _bossSeenAt = -1e9;
    // The nearest the boss has reached toward the soldier lately, and from which side.
    float _reachX = 0.0f;
    int _reachSide = 0;
    double _jumpUntil = -1.0;
    bool _jumpReleased = true;
};
