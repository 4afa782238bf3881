#include "game/player/autopilot_brain.h"

#include <cmath>

namespace {
constexpr float kAlign = 0.12f;          // close enough to a ladder's middle to climb it
constexpr float kEnemyForgetSeconds = 1.0f;
constexpr float kProgressStep = 0.3f;
}  // namespace

void AutopilotBrain::Reset() { *this = AutopilotBrain{}; }

DeviceControls::Held AutopilotBrain::Decide(const AutopilotView& view, double now) {
    if (!_started) {
        _started = true;
        _modeSince = now;
        _progressAt = now;
    }
    WatchBoss(view, now);
    const bool fighting = _mode == Mode::Run && now - _bossSeenAt < BossMemorySeconds;
    if (fighting) _progressAt = now;  // standing to fight is no lack of progress
    WatchProgress(view, now);
    DeviceControls::Held held;
    switch (_mode) {
        case Mode::Climb: held = Climb(view, now); break;
        case Mode::BackOff: held = BackOff(view, now); break;
        case Mode::Run: held = fighting ? Fight(view, now) : Run(view, now); break;
    }
    if (view.weaponReach != _weaponReach) {
        // A weapon just mounted waits for a new press: after a box's short weapon, or once it is
        // spent and the gun is back.
        if (_weaponReach > 0.0f && (IsShort(_weaponReach) || IsShort(view.weaponReach))) held.fire = false;
        _weaponReach = view.weaponReach;
    }
    return held;
}

void AutopilotBrain::WatchBoss(const AutopilotView& view, double now) {
    if (view.hasGoal) return;
    // The nearer of the enemies ahead and behind, when he stands as tall as a boss.
    const bool ahead = view.enemyAhead && (!view.enemyBehind || *view.enemyAhead <= *view.enemyBehind);
    const std::optional<float> distance = ahead ? view.enemyAhead : view.enemyBehind;
    const float height = ahead ? view.enemyAheadHeight : view.enemyBehindHeight;
    if (!distance || height < BossHeight) return;
    _bossSeenAt = now;
    _bossSide = ahead ? view.direction : -view.direction;
    _bossDistance = *distance;
}

DeviceControls::Held AutopilotBrain::Fight(const AutopilotView& view, double now) {
    DeviceControls::Held held;
    // Where he was last seen (now, or before his jump took him out of the line of fire).
    const int side = _bossSide;
    const float distance = _bossDistance;
    held.fire = true;
    _lastEnemySeen = now;
    // The floor the way back: a pit or spikes there end the retreat.
    const std::optional<float> hazardBack = side == view.direction ? view.hazardBehind : view.hazardDistance;
    const bool backIsSafe = !hazardBack || *hazardBack > 1.5f;
    if (now >= _retreatUntil && distance < FightTooClose && view.grounded && backIsSafe) {
        _retreatUntil = now + RetreatSeconds;
        _retreatDirection = -side;
    }
    if (!backIsSafe && _retreatDirection == -side) _retreatUntil = -1.0;
    if (now < _retreatUntil) {
        Move(_retreatDirection, held);
        held.fire = false;
    } else if (view.facing != side || distance > FightTooFar) {
        Move(side, held);  // turns to it, or closes in firing
    }
    if (!held.moveLeft && !held.moveRight && view.grounded && distance >= FightGrenadeMin && distance <= FightGrenadeMax &&
        now - _lastGrenade >= GrenadeInterval) {
        held.grenade = true;
        _lastGrenade = now;
    }
    // His fire and his charges are jumped, and so is a pit on the way to him.
    const int moving = held.moveRight ? 1 : held.moveLeft ? -1 : 0;
    const std::optional<float> hazardOnTheWay = moving == view.direction ? view.hazardDistance : view.hazardBehind;
    const bool pitAhead = moving != 0 && hazardOnTheWay && *hazardOnTheWay <= JumpHazardDistance;
    if (view.incoming || pitAhead || now < _jumpUntil || !_jumpReleased) Jump(view, now, held);
    return held;
}

void AutopilotBrain::Move(int direction, DeviceControls::Held& held) const {
    held.moveRight = direction > 0;
    held.moveLeft = direction < 0;
}

void AutopilotBrain::Jump(const AutopilotView& view, double now, DeviceControls::Held& held) {
    if (now < _jumpUntil) {
        held.jump = true;
        return;
    }
    if (!_jumpReleased) {
        _jumpReleased = true;  // one frame up between two jumps, or the second press is lost
        return;
    }
    if (!view.grounded) return;
    held.jump = true;
    _jumpUntil = now + JumpHoldSeconds;
    _jumpReleased = false;
}

void AutopilotBrain::Fire(const AutopilotView& view, double now, DeviceControls::Held& held) {
    if (now - _lastEnemySeen > kEnemyForgetSeconds) {
        _standingSince.reset();
        _outOfReachSince.reset();
    }
    int target = 0;
    float distance = 0.0f;
    if (view.enemyAhead) {
        target = view.direction;
        distance = *view.enemyAhead;
    } else if (view.enemyBehind) {
        target = -view.direction;
        distance = *view.enemyBehind;
    }
    const bool firingOff = view.weaponReach * ReachShare < CloseInNearest;
    if (firingOff) held.fire = true;
    if (target == 0) return;
    _lastEnemySeen = now;
    if (OutOfReach(view, now, distance)) {
        if (target != view.direction) Move(target, held);  // turns to one behind and walks up
        return;
    }
    held.fire = true;
    const bool hazardNear = view.hazardDistance && *view.hazardDistance < 1.5f;
    // A weapon being fired off waits for the gun where the enemy is first seen, further off than
    // he notices the soldier.
    const float standOff = firingOff ? AutopilotSenses::FireRange : StandAndShootRange;
    if (distance >= standOff || hazardNear || !view.grounded || view.pursued) return;
    if (!_standingSince) _standingSince = now;
    // Walks on, still firing; with a weapon being fired off it waits for the gun out here.
    if (now - *_standingSince >= StandAndShootLimit && !firingOff) return;
    if (view.facing != target) {
        Move(target, held);  // one step that way turns the soldier
    } else {
        held.moveLeft = held.moveRight = false;
    }
}

bool AutopilotBrain::IsShort(float weaponReach) { return weaponReach * ReachShare < StandAndShootRange; }

bool AutopilotBrain::OutOfReach(const AutopilotView& view, double now, float distance) {
    const float reach = view.weaponReach * ReachShare;
    if (!IsShort(view.weaponReach) || reach < CloseInNearest || distance <= reach) {
        _outOfReachSince.reset();
        return false;
    }
    if (!_outOfReachSince) _outOfReachSince = now;
    return now - *_outOfReachSince < CloseInLimit;
}

DeviceControls::Held AutopilotBrain::Run(const AutopilotView& view, double now) {
    DeviceControls::Held held;
    Move(view.direction, held);

    const float wallGap = view.wallDistance ? *view.wallDistance - AutopilotSenses::BodyHalfWidth : 1e9f;
    if (wallGap < 1.0f && view.wallHeight > AutopilotSenses::JumpReach && view.ladderOffset && view.grounded) {
        _mode = Mode::Climb;
        _modeSince = now;
        _climbTargetX = view.feet.x + *view.ladderOffset;
        _climbTop = view.ladderTop;
        return Climb(view, now);
    }

    Fire(view, now, held);
    // A group gets a grenade; so does a lone enemy out of a short weapon's reach.
    const int worthAGrenade = IsShort(view.weaponReach) ? 1 : 2;
    if (view.enemiesInGrenadeRange >= worthAGrenade && view.grounded && view.facing == view.direction &&
        now - _lastGrenade >= GrenadeInterval) {
        held.grenade = true;
        _lastGrenade = now;
    }

    const bool wallAhead = wallGap <= JumpWallDistance && view.wallHeight <= AutopilotSenses::JumpReach;
    const bool hazardAhead =
        view.hazardDistance &&
        *view.hazardDistance <= (view.hazardStandsUp ? JumpSpikesDistance : JumpHazardDistance);
    const bool stuck = now - _progressAt > StuckSeconds && !_standingSince;
    if (wallAhead || hazardAhead || view.incoming || stuck || now < _jumpUntil || !_jumpReleased) {
        if (wallAhead || hazardAhead) Move(view.direction, held);  // never stand still at an edge
        Jump(view, now, held);
    }
    return held;
}

DeviceControls::Held AutopilotBrain::Climb(const AutopilotView& view, double now) {
    DeviceControls::Held held;
    const bool atTop = view.feet.y >= _climbTop - 0.25f && !view.laddered;
    if (atTop || now - _modeSince > ClimbLimit) {
        _mode = Mode::Run;
        _modeSince = now;
        _progressAt = now;
        _jumpUntil = -1.0;
        return Run(view, now);
    }
    const float dx = _climbTargetX - view.feet.x;
    const bool climbing = view.laddered && !view.grounded;
    if (!climbing && std::fabs(dx) > kAlign) {
        Move(dx > 0.0f ? 1 : -1, held);
    } else {
        held.jump = true;  // held on a ladder: climbs
    }
    if (view.enemyAhead) held.fire = true;
    _jumpReleased = !held.jump;
    return held;
}

DeviceControls::Held AutopilotBrain::BackOff(const AutopilotView& view, double now) {
    DeviceControls::Held held;
    if (now - _modeSince >= BackOffSeconds) {
        _mode = Mode::Run;
        _modeSince = now;
        _progressAt = now;
        return Run(view, now);
    }
    Move(-view.direction, held);
    return held;
}

void AutopilotBrain::WatchProgress(const AutopilotView& view, double now) {
    const float progress = view.feet.x * static_cast<float>(view.direction);
    if (progress > _bestProgress + kProgressStep) {
        _bestProgress = progress;
        _progressAt = now;
    }
    if (_mode == Mode::Run && !_standingSince && now - _progressAt > 2.0 * StuckSeconds) {
        _mode = Mode::BackOff;
        _modeSince = now;
        _progressAt = now;
        _bestProgress = progress;
    }
}
