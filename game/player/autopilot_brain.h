#pragma once
#include <optional>

#include "game/player/autopilot_view.h"
#include "game/player/device_controls.h"

// The autopilot's decisions: from what it sees now and what it was doing, which controls it
// holds this frame. It runs toward the goal, jumps walls, pits, spikes and incoming fire,
// stands to shoot enemies close in front (unless something runs after it: then it shoots on
// the run), turns on enemies close behind, walks up to an enemy holding fire when the weapon
// in hand hits only close in (and shoots from where it is when that takes too long; a weapon
// that hits only very close is fired off instead), lets go of fire for a frame when the weapon
// changes (a new weapon fires only on a new press), throws a grenade at
// a group, and climbs a ladder when a wall is too high to jump. On a stage without a goal it
// fights the boss it meets until he falls: keeps him at a shooting distance, backs away when
// he comes too close (never into a pit), and jumps his fire and his charges. Everything
// depends only on the views and the game clock it is given, so a run repeats exactly.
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
    // A weapon that hits only close in is fired within this share of its reach; an enemy that
    // stays further than that this long is shot at from where the soldier is, as with a gun
    // (which also spends the weapon, and the gun comes back).
    static constexpr float ReachShare = 0.8f;
    static constexpr float CloseInLimit = 3.0f;
    // A weapon that hits only closer than this (a shotgun) is not walked up with: an enemy that
    // close shoots back or charges. It is fired off, at enemies and between them, standing where
    // an enemy comes in sight (further off than he notices the soldier) as long as it takes,
    // until it is spent and the gun comes back. A lone enemy out of a short weapon's reach is
    // worth a grenade.
    static constexpr float CloseInNearest = 4.0f;
    static constexpr float GrenadeInterval = 3.0f;
    static constexpr float StuckSeconds = 2.5f;
    static constexpr float BackOffSeconds = 0.8f;
    static constexpr float ClimbLimit = 8.0f;
    // The fight with a boss (an enemy standing this tall) on a stage without a goal.
    static constexpr float BossHeight = 2.0f;
    // Out of reach of his charges, jumps and grenades, well within the gun's.
    static constexpr float FightTooClose = 10.0f;
    static constexpr float FightTooFar = 14.0f;
    static constexpr float RetreatSeconds = 0.7f;
    static constexpr float FightGrenadeMin = 3.0f;  // a grenade lands about 6 units ahead
    static constexpr float FightGrenadeMax = 9.5f;
    // A boss out of the line of fire (in the middle of a jump) is still there.
    static constexpr float BossMemorySeconds = 1.5f;

    DeviceControls::Held Decide(const AutopilotView& view, double now);
    // Forgets the plan (after a respawn or a scene change).
    void Reset();
    Mode CurrentMode() const { return _mode; }

private:
    DeviceControls::Held Run(const AutopilotView& view, double now);
    DeviceControls::Held Climb(const AutopilotView& view, double now);
    DeviceControls::Held BackOff(const AutopilotView& view, double now);
    DeviceControls::Held Fight(const AutopilotView& view, double now);
    // A boss in sight on a stage without a goal: where he is remembered.
    void WatchBoss(const AutopilotView& view, double now);
    // Presses jump for a moment when grounded, and lets go for a frame before the next press.
    void Jump(const AutopilotView& view, double now, DeviceControls::Held& held);
    void Move(int direction, DeviceControls::Held& held) const;
    void Fire(const AutopilotView& view, double now, DeviceControls::Held& held);
    // The enemy `distance` away is out of the weapon's reach and worth walking up to.
    bool OutOfReach(const AutopilotView& view, double now, float distance);
    // A weapon that hits closer than the stand-off.
    static bool IsShort(float weaponReach);
    void WatchProgress(const AutopilotView& view, double now);

    Mode _mode = Mode::Run;
    double _modeSince = 0.0;
    double _jumpUntil = -1.0;
    bool _jumpReleased = true;
    double _lastGrenade = -1e9;
    std::optional<double> _standingSince;
    // Since when an enemy in sight has stayed out of the reach of a weapon that hits close in.
    std::optional<double> _outOfReachSince;
    float _weaponReach = 0.0f;  // of the weapon in hand the frame before; 0 before the first
    double _lastEnemySeen = -1e9;
    double _bossSeenAt = -1e9;
    int _bossSide = 0;  // +1 toward larger x
    float _bossDistance = 0.0f;
    double _retreatUntil = -1.0;
    int _retreatDirection = 0;
    float _climbTargetX = 0.0f;
    float _climbTop = 0.0f;
    float _bestProgress = -1e9f;
    double _progressAt = 0.0;
    bool _started = false;
};
