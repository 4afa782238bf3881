/*
 * Builds one snapshot of the soldier's surroundings from raycasts and circle overlaps. Read copies
 * its arguments into the view, then lets each helper add its findings to that same view. The wall
 * comes first, because the floor scan stops at the wall distance and the ladder search depends on
 * the wall's height; the enemy scan relies only on feet, direction and the goal flag. The overlap
 * tests and the enemy count reuse static vectors, so one read must finish before another begins.
 */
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
    int killerLayer, crateLayer;
};

Masks ReadMasks() {
    Masks m{};
    m.ground = engine::Layers::maskOf("Ground");
    m.killer = engine::Layers::maskOf("Killer");
    m.ladder = engine::Layers::maskOf("Ladder");
    // Enemies on foot and the flyers, whose own layer keeps them off the soldier's body.
    m.enemy = engine::Layers::maskOf("Enemy") | engine::Layers::maskOf("Flyer");
    m.enemyBullet = engine::Layers::maskOf("EnemyBullet");
    // Without an index the layer becomes -1, which no usable layer number equals, so IsKiller then
    // rests on the tag alone.
    m.killerLayer = engine::Layers::indexOf("Killer").value_or(-1);
    m.crate = engine::Layers::maskOf("Crate");
    m.crateLayer = engine::Layers::indexOf("Crate").value_or(-1);
    return m;
}

// Layer or tag is enough, so a ground collider that carries the killer tag ends the floor scan
// just as one on the killer layer does.
bool IsKiller(const engine::Collider2D* collider, const Masks& masks) {
    const engine::Entity& e = collider->entity();
    return e.layer() == masks.killerLayer || e.compareTag(ConstantsManager::KillerTag);
}

// The world box around a collider's shapes.
// The colliders of the latest overlap test, kept between reads so that they cost no allocation.
std::vector<engine::Collider2D*>& Found() {
    // Each overlap test writes here, so a caller has to finish its loop over the results before
    // anything it calls runs another test.
    static std::vector<engine::Collider2D*> found;
    return found;
}

// Joins the boxes of all fixtures into one. With no fixtures it returns false and leaves low and
// high untouched, so callers must check the result before using them. Box2D may keep these boxes
// slightly larger than the shapes.
bool Bounds(const engine::Collider2D* collider, engine::Vec2& low, engine::Vec2& high) {
    bool any = false;
    for (b2Fixture* fixture : collider->fixtures()) {
        // A chain shape has one child per edge, so reading child 0 alone would measure only its
        // first segment.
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
    // Without a body the entity's address serves instead, so two loose colliders on one entity
    // still count once.
    if (const engine::RigidBody2D* body = collider->attachedBody()) return body;
    return &collider->entity();
}

struct Sighting {
    float distance = 0.0f;
    float height = 0.0f;
};

// The first enemy (or crate, which a shot breaks open) straight along the line from `origin`,
// unless ground hides it.
std::optional<Sighting> EnemyInLine(const engine::PhysicsWorld& physics, engine::Vec2 origin, float dx, float range,
                                    const Masks& masks) {
    // Ground is part of the mask so that it can be the hit: a wall in front of an enemy stops the
    // ray and gives no sighting.
    const engine::RaycastHit hit = physics.raycast(origin, {dx, 0.0f}, range, masks.ground | masks.enemy | masks.crate);
    if (!hit) return std::nullopt;
    const int layer = hit.collider->entity().layer();
    // The enemy mask may hold two layers, so the hit's layer number is shifted to a bit and tested
    // against it: layer 9 becomes 512. The crate is a single layer and is compared by number.
    if (((1u << layer) & masks.enemy) == 0 && layer != masks.crateLayer) return std::nullopt;
    Sighting seen{hit.distance, 0.0f};
    engine::Vec2 low, high;
    if (Bounds(hit.collider, low, high)) seen.height = high.y - low.y;
    return seen;
}

void ReadWall(const engine::PhysicsWorld& physics, AutopilotView& view, const Masks& masks) {
    const float d = static_cast<float>(view.direction);
    // Three heights, so that a low step under the upper rays and an overhang above the lowest one
    // are both noticed; the shortest hit wins.
    for (float h : {0.15f, 0.7f, 1.35f}) {
        const engine::RaycastHit hit =
            physics.raycast(view.feet + engine::Vec2{0.0f, h}, {d, 0.0f}, AutopilotSenses::WallScan, masks.ground);
        if (hit && (!view.wallDistance || hit.distance < *view.wallDistance)) view.wallDistance = hit.distance;
    }
    if (!view.wallDistance) return;
    // The top: the lowest height at which the way ahead is open again.
    view.wallHeight = AutopilotSenses::WallTopScan;
    for (float h = 0.7f; h < AutopilotSenses::WallTopScan; h += 0.5f) {
        // The ray reaches half a unit past the nearest face, so a wall that steps back a little
        // higher up still blocks it.
        const engine::RaycastHit hit =
            physics.raycast(view.feet + engine::Vec2{0.0f, h}, {d, 0.0f}, *view.wallDistance + 0.5f, masks.ground);
        if (!hit) {
            view.wallHeight = h;
            break;
        }
    }
}

// Where the floor along `d` stops carrying the soldier, up to `wall` (a wall hides the floor
// beyond it); whether what is there stands up from the floor.
std::optional<float> FloorHazard(const engine::PhysicsWorld& physics, const AutopilotView& view, float d,
                                 std::optional<float> wall, const Masks& masks, bool* standsUp) {
    // Samples lie at 0.3, 0.55, 0.8 up to 1.8, and the sample's own distance is returned: a pit
    // that begins at 0.6 is reported at 0.8.
    for (float a = 0.3f; a <= AutopilotSenses::FloorScan; a += 0.25f) {
        if (wall && a >= *wall) break;
        // From above anything lying on the floor: a ray that starts inside spikes misses them.
        const engine::Vec2 origin = view.feet + engine::Vec2{d * a, 1.0f};
        const engine::RaycastHit hit = physics.raycast(origin, {0.0f, -1.0f}, 40.0f, masks.ground | masks.killer, true);
        if (!hit || IsKiller(hit.collider, masks)) {
            // Spikes whose top is 0.4 above the feet stand up; a kill zone below the floor does
            // not, nor does a pit, where nothing was hit. Without a hazard the flag is not written
            // and keeps its default.
            if (standsUp) *standsUp = hit && hit.point.y > view.feet.y + 0.05f;
            return a;
        }
    }
    return std::nullopt;
}

void ReadFloor(const engine::PhysicsWorld& physics, AutopilotView& view, const Masks& masks) {
    const float d = static_cast<float>(view.direction);
    view.hazardDistance = FloorHazard(physics, view, d, view.wallDistance, masks, &view.hazardStandsUp);
    // ReadWall looks only ahead, so there is no wall distance to limit the scan behind.
    if (!view.hasGoal) view.hazardBehind = FloorHazard(physics, view, -d, std::nullopt, masks, nullptr);
}

void ReadLadder(const engine::PhysicsWorld& physics, AutopilotView& view, const Masks& masks) {
    const engine::Vec2 centre = view.feet + engine::Vec2{0.0f, 0.5f};
    physics.overlapCircle(centre, AutopilotSenses::LadderScan, masks.ladder, Found());
    for (const engine::Collider2D* ladder : Found()) {
        // With the feet at y = 2, a ladder from 2.5 to 7 qualifies; one starting at 3.5 begins too
        // high, and one ending at 2.8 ends too low.
        engine::Vec2 low, high;
        if (!Bounds(ladder, low, high)) continue;
        // Its foot on this level (or just above it), its top above the feet.
        if (low.y > view.feet.y + 1.0f || high.y < view.feet.y + 1.0f) continue;
        // Signed along world x, not along the direction: negative means the ladder's middle is
        // toward smaller x. Absolute values are compared, so the nearest on either side wins.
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
        const float front = view.hasGoal ? AutopilotSenses::FireRange : AutopilotSenses::BossRange;
        if (auto ahead = EnemyInLine(physics, origin, d, front, masks)) {
            // Distance and height change together, so the height belongs to the nearer of the two
            // rays' hits.
            if (!view.enemyAhead || ahead->distance < *view.enemyAhead) {
                view.enemyAhead = ahead->distance;
                view.enemyAheadHeight = ahead->height;
            }
        }
        const float rear = view.hasGoal ? AutopilotSenses::RearRange : AutopilotSenses::BossRange;
        if (auto behind = EnemyInLine(physics, origin, -d, rear, masks)) {
            if (!view.enemyBehind || behind->distance < *view.enemyBehind) {
                view.enemyBehind = behind->distance;
                view.enemyBehindHeight = behind->height;
            }
        }
    }
    // Enemy fire, or a charging enemy's killer, in the space in front of the body and moving
    // toward it.
    const float reach = AutopilotSenses::IncomingRange * 0.5f;
    // With IncomingRange 2.5 the reach is 1.25, so the centre lies 1.6 ahead and the radius is
    // 1.55: the circle covers 0.05 to 3.15 units in front of the feet.
    const engine::Vec2 front = view.feet + engine::Vec2{d * (AutopilotSenses::BodyHalfWidth + reach), 0.9f};
    physics.overlapCircle(front, reach + 0.3f, masks.enemyBullet | masks.killer, Found());
    for (const engine::Collider2D* danger : Found()) {
        const engine::RigidBody2D* body = danger->attachedBody();
        // Multiplying by d gives the speed along the soldier's direction. With d = -1 a bullet
        // moving at +4 yields -4 and counts; spikes at rest yield 0 and do not.
        if (body && body->velocity().x * d < -0.5f) {
            view.incoming = true;
            break;
        }
    }
    const float half = AutopilotSenses::PursuitRange * 0.5f;
    // The circle runs from the feet to 14 units back: its centre is 7 behind and its radius 7.
    physics.overlapCircle(view.feet + engine::Vec2{-d * half, 1.0f}, half, masks.killer, Found());
    for (const engine::Collider2D* killer : Found()) {
        const engine::RigidBody2D* body = killer->attachedBody();
        // A pursuer moves the soldier's way at more than 1 unit per second. The position test
        // drops a large killer that reaches into the circle while its entity is already level or
        // ahead.
        if (body && body->velocity().x * d > 1.0f && (killer->entity().position().x - view.feet.x) * d < 0.0f) {
            view.pursued = true;
            break;
        }
    }
    static std::vector<const void*> seen;  // kept, so that reading costs no allocation
    seen.clear();
    // Covers the stretch from 3 to 9 units ahead.
    const engine::Vec2 landing = view.feet + engine::Vec2{d * 6.0f, 1.0f};
    physics.overlapCircle(landing, 3.0f, masks.enemy, Found(), false);
    for (const engine::Collider2D* enemy : Found()) {
        const void* id = Identity(enemy);
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) seen.push_back(id);
    }
    view.enemiesInGrenadeRange = static_cast<int>(seen.size());
}
}  // namespace

// Keeps no state between calls beyond the reused vectors. The fields facing, laddered and
// weaponReach leave here with their defaults.
AutopilotView AutopilotSenses::Read(const engine::PhysicsWorld& physics, engine::Vec2 feet, int direction,
                                    bool grounded, bool hasGoal) {
    const Masks masks = ReadMasks();
    AutopilotView view;
    view.feet = feet;
    // Zero counts as forward, so the direction is exactly 1 or -1 and can be used as a factor on
    // distances and speeds.
    view.direction = direction >= 0 ? 1 : -1;
    view.hasGoal = hasGoal;
    view.grounded = grounded;
    ReadWall(physics, view, masks);
    // In the air both hazard distances stay empty, which then means not read rather than solid
    // floor.
    if (grounded) ReadFloor(physics, view, masks);
    // Because heights go in steps, a wall topping out at 3.3 measures 3.7, passes JumpReach and
    // starts the ladder search, while one reported at 3.2 does not.
    if (view.wallDistance && *view.wallDistance < WallScan && view.wallHeight > JumpReach) ReadLadder(physics, view, masks);
    ReadEnemies(physics, view, masks);
    return view;
}
