#include "game/player/autopilot_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/app/constants_manager.h"

namespace {
struct Masks {
    std::uint32_t ground, killer, ladder, enemy, enemyBullet, crate;
    int killerLayer, enemyLayer, crateLayer;
};

Masks ReadMasks() {
    Masks m{};
    m.ground = engine::Layers::maskOf("Ground");
    m.killer = engine::Layers::maskOf("Killer");
    m.ladder = engine::Layers::maskOf("Ladder");
    m.enemy = engine::Layers::maskOf("Enemy");
    m.enemyBullet = engine::Layers::maskOf("EnemyBullet");
    m.killerLayer = engine::Layers::indexOf("Killer").value_or(-1);
    m.enemyLayer = engine::Layers::indexOf("Enemy").value_or(-1);
    m.crate = engine::Layers::maskOf("Crate");
    m.crateLayer = engine::Layers::indexOf("Crate").value_or(-1);
    return m;
}

bool IsKiller(const engine::Collider2D* collider, const Masks& masks) {
    const engine::Entity& e = collider->entity();
    return e.layer() == masks.killerLayer || e.compareTag(ConstantsManager::KillerTag);
}

// The world box around a collider's shapes.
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

// The body a collider belongs to stands for one enemy (several colliders, one enemy).
const void* Identity(const engine::Collider2D* collider) {
    if (const engine::RigidBody2D* body = collider->attachedBody()) return body;
    return &collider->entity();
}

// The first enemy (or crate, which a shot breaks open) straight along the line from `origin`,
// unless ground hides it.
std::optional<float> EnemyInLine(const engine::PhysicsWorld& physics, engine::Vec2 origin, float dx, float range,
                                 const Masks& masks) {
    const engine::RaycastHit hit = physics.raycast(origin, {dx, 0.0f}, range, masks.ground | masks.enemy | masks.crate);
    if (!hit) return std::nullopt;
    const int layer = hit.collider->entity().layer();
    if (layer != masks.enemyLayer && layer != masks.crateLayer) return std::nullopt;
    return hit.distance;
}

void ReadWall(const engine::PhysicsWorld& physics, AutopilotView& view, const Masks& masks) {
    const float d = static_cast<float>(view.direction);
    for (float h : {0.15f, 0.7f, 1.35f}) {
        const engine::RaycastHit hit =
            physics.raycast(view.feet + engine::Vec2{0.0f, h}, {d, 0.0f}, AutopilotSenses::WallScan, masks.ground);
        if (hit && (!view.wallDistance || hit.distance < *view.wallDistance)) view.wallDistance = hit.distance;
    }
    if (!view.wallDistance) return;
    // The top: the lowest height at which the way ahead is open again.
    view.wallHeight = AutopilotSenses::WallTopScan;
    for (float h = 0.7f; h < AutopilotSenses::WallTopScan; h += 0.5f) {
        const engine::RaycastHit hit =
            physics.raycast(view.feet + engine::Vec2{0.0f, h}, {d, 0.0f}, *view.wallDistance + 0.5f, masks.ground);
        if (!hit) {
            view.wallHeight = h;
            break;
        }
    }
}

void ReadFloor(const engine::PhysicsWorld& physics, AutopilotView& view, const Masks& masks) {
    const float d = static_cast<float>(view.direction);
    for (float a = 0.3f; a <= AutopilotSenses::FloorScan; a += 0.25f) {
        // Beyond a wall the floor is out of sight; the wall reading covers it.
        if (view.wallDistance && a >= *view.wallDistance) break;
        // From above anything lying on the floor: a ray that starts inside spikes misses them.
        const engine::Vec2 origin = view.feet + engine::Vec2{d * a, 1.0f};
        const engine::RaycastHit hit = physics.raycast(origin, {0.0f, -1.0f}, 40.0f, masks.ground | masks.killer, true);
        if (!hit || IsKiller(hit.collider, masks)) {
            view.hazardDistance = a;
            view.hazardStandsUp = hit && hit.point.y > view.feet.y + 0.05f;
            return;
        }
    }
}

void ReadLadder(const engine::PhysicsWorld& physics, AutopilotView& view, const Masks& masks) {
    const engine::Vec2 centre = view.feet + engine::Vec2{0.0f, 0.5f};
    for (const engine::Collider2D* ladder : physics.overlapCircle(centre, AutopilotSenses::LadderScan, masks.ladder)) {
        engine::Vec2 low, high;
        if (!Bounds(ladder, low, high)) continue;
        // Its foot on this level (or just above it), its top above the feet.
        if (low.y > view.feet.y + 1.0f || high.y < view.feet.y + 1.0f) continue;
        const float offset = (low.x + high.x) * 0.5f - view.feet.x;
        if (!view.ladderOffset || std::fabs(offset) < std::fabs(*view.ladderOffset)) {
            view.ladderOffset = offset;
            view.ladderTop = high.y;
        }
    }
}

void ReadEnemies(const engine::PhysicsWorld& physics, AutopilotView& view, const Masks& masks) {
    const float d = static_cast<float>(view.direction);
    for (float h : {0.55f, 1.15f}) {
        const engine::Vec2 origin = view.feet + engine::Vec2{0.0f, h};
        if (auto ahead = EnemyInLine(physics, origin, d, AutopilotSenses::FireRange, masks)) {
            if (!view.enemyAhead || *ahead < *view.enemyAhead) view.enemyAhead = ahead;
        }
        if (auto behind = EnemyInLine(physics, origin, -d, AutopilotSenses::RearRange, masks)) {
            if (!view.enemyBehind || *behind < *view.enemyBehind) view.enemyBehind = behind;
        }
    }
    // Enemy fire, or a charging enemy's killer, in the space in front of the body and moving
    // toward it.
    const float reach = AutopilotSenses::IncomingRange * 0.5f;
    const engine::Vec2 front = view.feet + engine::Vec2{d * (AutopilotSenses::BodyHalfWidth + reach), 0.9f};
    for (const engine::Collider2D* danger : physics.overlapCircle(front, reach + 0.3f, masks.enemyBullet | masks.killer)) {
        const engine::RigidBody2D* body = danger->attachedBody();
        if (body && body->velocity().x * d < -0.5f) {
            view.incoming = true;
            break;
        }
    }
    std::vector<const void*> seen;
    const engine::Vec2 landing = view.feet + engine::Vec2{d * 6.0f, 1.0f};
    for (const engine::Collider2D* enemy : physics.overlapCircle(landing, 3.0f, masks.enemy, false)) {
        const void* id = Identity(enemy);
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) seen.push_back(id);
    }
    view.enemiesInGrenadeRange = static_cast<int>(seen.size());
}
}  // namespace

AutopilotView AutopilotSenses::Read(const engine::PhysicsWorld& physics, engine::Vec2 feet, int direction,
                                    bool grounded) {
    const Masks masks = ReadMasks();
    AutopilotView view;
    view.feet = feet;
    view.direction = direction >= 0 ? 1 : -1;
    view.grounded = grounded;
    ReadWall(physics, view, masks);
    if (grounded) ReadFloor(physics, view, masks);
    if (view.wallDistance && *view.wallDistance < WallScan && view.wallHeight > JumpReach) ReadLadder(physics, view, masks);
    ReadEnemies(physics, view, masks);
    return view;
}
