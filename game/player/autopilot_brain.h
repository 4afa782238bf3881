#pragma once
#include <optional>

#include "game/player/autopilot_view.h"
#include "game/player/device_controls.h"

// The autopilot's decisions: from what it sees now and what it was doing, which controls it
// holds this frame. It runs toward the goal, jumps walls, pits, spikes and incoming fire,
// stands to shoot enemies close in front, turns on enemies close behind, throws a grenade at
// a group, and climbs a ladder when a wall is too high to jump. Everything depends only on
// the views and the game clock it is given, so a run repeats exactly.
class AutopilotBrain {
public:
    enum class Mode { Run, Climb, BackOff };

    // A jump at a run covers about 6.5 units, 3.6 up (AutopilotSenses::JumpReach).
    static constexpr float JumpHoldSeconds = 0.12f;
    static constexpr float JumpWallDistance = 0.55f;   // from the feet to a wall to jump it
    static constexpr float JumpHazardDistance = 0.75f;  // from the feet to a pit's edge
    static constexpr float JumpSpikesDistance = 1.3f;   // from the feet to spikes on the floor
    // Enemies notice the soldier within about 7 units: it stops further off and shoots.
    static constexpr float StandAndShootRange = 8.0f;
    static constexpr float StandAndShootLimit = 3.0f;  // then it walks on, still firing
    static constexpr float GrenadeInterval = 3.0f;
    static constexpr float StuckSeconds = 2.5f;
    static constexpr float BackOffSeconds = 0.8f;
    static constexpr float ClimbLimit = 8.0f;

    DeviceControls::Held Decide(const AutopilotView& view, double now);
    // Forgets the plan (after a respawn or a scene change).
    void Reset();
    Mode CurrentMode() const { return _mode; }

private:
    DeviceControls::Held Run(const AutopilotView& view, double now);
    DeviceControls::Held Climb(const AutopilotView& view, double now);
    DeviceControls::Held BackOff(const AutopilotView& view, double now);
    // Presses jump for a moment when grounded, and lets go for a frame before the next press.
    void Jump(const AutopilotView& view, double now, DeviceControls::Held& held);
    void Move(int direction, DeviceControls::Held& held) const;
    void Fire(const AutopilotView& view, double now, DeviceControls::Held& held);
    void WatchProgress(const AutopilotView& view, double now);

    Mode _mode = Mode::Run;
    double _modeSince = 0.0;
    double _jumpUntil = -1.0;
    bool _jumpReleased = true;
    double _lastGrenade = -1e9;
    std::optional<double> _standingSince;
    double _lastEnemySeen = -1e9;
    float _climbTargetX = 0.0f;
    float _climbTop = 0.0f;
    float _bestProgress = -1e9f;
    double _progressAt = 0.0;
    bool _started = false;
};
