#include "game/player/autopilot_boss_fight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {
constexpr float kBodyHalfWidth = 0.35f;
constexpr float kGunHeight = 0.9f;
constexpr float kIncomingRadius = 2.6f;
constexpr float kStandingBossHeight = 2.0f;
constexpr float kCrowdedGap = 2.5f;

bool Bounds(const engine::Collider2D* collider, engine::Vec2& low, engine::Vec2& high) {
    bool any = false;
    for (b2Fixture* fixture : collider->fixtures()) {
        for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
            const b2AABB& box = fixture->GetAABB(child);
            if (!any) {
                low = {box.lowerBound.x, box.lowerBound.y};
                high = {box.upperBound.x, box.upperBound.y};
                any = true;
            } else {
                low = {std::min(low.x, box.lowerBound.x), std::min(low.y, box.lowerBound.y)};
                high = {std::max(high.x, box.upperBound.x), std::max(high.y, box.upperBound.y)};
            }
        }
    }
    return any;
}

// The signed gap along x from the soldier's body to a box (0 when they overlap in x).
float Gap(float x, engine::Vec2 low, engine::Vec2 high) {
    if (high.x < x - kBodyHalfWidth) return high.x - (x - kBodyHalfWidth);
    if (low.x > x + kBodyHalfWidth) return low.x - (x + kBodyHalfWidth);
    return 0.0f;
}

void KeepNearest(std::optional<float>& nearest, float gap) {
    if (!nearest || std::fabs(gap) < std::fabs(*nearest)) nearest = gap;
}

bool FloorAt(const engine::PhysicsWorld& physics, engine::Vec2 at, std::uint32_t ground) {
    return static_cast<bool>(physics.raycast(at + engine::Vec2{0.0f, 0.5f}, {0.0f, -1.0f}, 2.0f, ground));
}
}  // namespace

BossFightView AutopilotBossFight::Read(const engine::PhysicsWorld& physics, engine::Vec2 feet, int facing,
                                       bool grounded) {
    const std::uint32_t ground = engine::Layers::maskOf("Ground");
    const std::uint32_t enemies = engine::Layers::maskOf("Enemy") | engine::Layers::maskOf("Flyer");
    BossFightView view;
    view.feet = feet;
    view.facing = facing >= 0 ? 1 : -1;
    view.grounded = grounded;
    for (const engine::Collider2D* collider : physics.overlapCircle(feet, SightRange, enemies, false)) {
        engine::Vec2 low, high;
        if (!Bounds(collider, low, high)) continue;
        const float gap = Gap(feet.x, low, high);
        KeepNearest(view.enemy, gap);
        // A boss: parts flown along a path (moved, not pushed by physics), or something that
        // stands in place taller than any soldier. Foot soldiers move by physics; a pop-up
        // behind its sandbags stands in place but low.
        const engine::RigidBody2D* body = collider->attachedBody();
        const bool flown = body && body->bodyType == engine::BodyType::Kinematic;
        const bool standing = !body || body->bodyType == engine::BodyType::Static;
        if (!flown && !(standing && high.y - low.y > kStandingBossHeight)) continue;
        if (!view.boss || std::fabs(gap) < std::fabs(*view.boss)) {
            view.boss = gap;
            view.bossEdgeX = gap < 0.0f ? high.x : low.x;
            view.bossFlies = flown;
        }
    }
    const engine::Vec2 muzzle = feet + engine::Vec2{0.0f, kGunHeight};
    const engine::RaycastHit hit =
        physics.raycast(muzzle, {static_cast<float>(view.facing), 0.0f}, SightRange, ground | enemies);
    view.inLineOfFire = hit && ((1u << hit.collider->entity().layer()) & enemies) != 0;
    for (const engine::Collider2D* shot :
         physics.overlapCircle(muzzle, kIncomingRadius, engine::Layers::maskOf("EnemyBullet"), true)) {
        const engine::RigidBody2D* body = shot->attachedBody();
        if (body && engine::dot(body->velocity(), muzzle - shot->entity().position()) > 0.0f) view.incoming = true;
    }
    if (grounded) {
        view.floorBehind = FloorAt(physics, feet - engine::Vec2{view.facing * 1.0f, 0.0f}, ground);
        view.floorAhead = FloorAt(physics, feet + engine::Vec2{view.facing * 1.0f, 0.0f}, ground);
    }
    return view;
}

bool AutopilotBossFight::Engaged(const BossFightView& view, double now) {
    if (view.boss) {
        const int side = *view.boss < 0.0f ? -1 : 1;
        if (side != _reachSide || now - _bossSeenAt >= ForgetSeconds) {
            _reachSide = side;
            _reachX = view.bossEdgeX;
        } else {
            _reachX = side > 0 ? std::min(_reachX, view.bossEdgeX) : std::max(_reachX, view.bossEdgeX);
        }
        _bossSeenAt = now;
    }
    return now - _bossSeenAt < ForgetSeconds;
}

DeviceControls::Held AutopilotBossFight::Decide(const BossFightView& view, double now) {
    DeviceControls::Held held;
    auto walk = [&](int direction) {
        held.moveRight = direction > 0;
        held.moveLeft = direction < 0;
    };
    const float reach = (_reachX - view.feet.x) * static_cast<float>(_reachSide) - kBodyHalfWidth;
    const bool tooClose = view.boss && view.bossFlies && std::fabs(*view.boss) < HoldNear;
    if (tooClose && view.floorBehind) {
        walk(*view.boss < 0.0f ? 1 : -1);  // out of the chain's way, turning its back for a moment
    } else {
        // Face whatever is nearest (a step that way turns the soldier) and shoot what is in line.
        const std::optional<float> nearest = view.enemy ? view.enemy : view.boss;
        const int towardNearest = nearest && *nearest < 0.0f ? -1 : 1;
        if (nearest && towardNearest != view.facing) {
            walk(towardNearest);
        } else if (_reachSide != 0 && reach > (view.bossFlies ? HoldFar : StandOffFar) && view.floorAhead) {
            walk(_reachSide);
        }
        held.fire = view.inLineOfFire;
    }

    // Jumping enemy fire: pressed for a moment when grounded, let go for a frame in between.
    if (now < _jumpUntil) {
        held.jump = true;
    } else if (!_jumpReleased) {
        _jumpReleased = true;
    } else if (view.incoming && view.grounded && !(view.enemy && std::fabs(*view.enemy) < kCrowdedGap)) {
        // (With an enemy at arm's length a jump lands on it: better to take the shot.)
        held.jump = true;
        _jumpUntil = now + JumpHoldSeconds;
        _jumpReleased = false;
    }
    return held;
}
