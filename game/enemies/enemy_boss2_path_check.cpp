/*
 * Finds places where the second boss's path would run into something deadly, and reports them as
 * messages without changing the stage. One walk of the entity tree gathers bosses and killer
 * boxes; then the legs listed for each boss are tested against each box. The boxes are grown by
 * the parts' reach, so a moving part can be treated as a point on a line. An empty result means
 * that no problem was found.
 */
#include "game/enemies/enemy_boss2_path_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_boss2_component.h"

namespace {
struct Box {
    engine::Vec2 low, high;
    const engine::Entity* owner;
};

void Collect(const engine::Entity& e, std::vector<const engine::Entity*>& bosses, std::vector<Box>& killers,
             int killerLayer) {
    if (e.getComponent<EnemyBoss2Component>()) bosses.push_back(&e);
    // Either mark is enough, the tag or the layer. An entity without a box collider adds nothing,
    // but its children are still visited.
    if (e.compareTag(ConstantsManager::KillerTag) || e.layer() == killerLayer) {
        for (const auto* box : e.getComponents<engine::BoxCollider2D>()) {
            const engine::Vec2 centre = e.position() + box->offset;
            killers.push_back({centre - box->size * 0.5f, centre + box->size * 0.5f, &e});
        }
    }
    for (const auto& child : e.children()) Collect(*child, bosses, killers, killerLayer);
}

// Whether the segment from a to b passes through the box (slab test).
bool Crosses(engine::Vec2 a, engine::Vec2 b, engine::Vec2 low, engine::Vec2 high) {
    // t0 to t1 is the stretch of the segment, as fractions of its length, that lies inside the box
    // on the axes tested so far. From (0, 0) to (10, 0) with a box from (4, -1) to (6, 1), x
    // leaves 0.4 to 0.6 and y keeps it, so the answer is true.
    float t0 = 0.0f, t1 = 1.0f;
    const float start[2] = {a.x, a.y}, delta[2] = {b.x - a.x, b.y - a.y};
    const float lo[2] = {low.x, low.y}, hi[2] = {high.x, high.y};
    for (int axis = 0; axis < 2; ++axis) {
        // With no movement on this axis the division below would fail; the start alone decides.
        // This also covers a leg of no length, as when a part starts on the first point.
        if (std::fabs(delta[axis]) < 1e-6f) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
            continue;
        }
        float enter = (lo[axis] - start[axis]) / delta[axis], leave = (hi[axis] - start[axis]) / delta[axis];
        // Travel in the negative direction meets the high side first.
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        // Equal values pass, so just touching the box counts as crossing.
        if (t0 > t1) return false;
    }
    return true;
}

std::string Point(engine::Vec2 p) {
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

// The parts that travel the path and how far they reach from their middles.
std::vector<const engine::Entity*> Parts(const engine::Entity& boss, const EnemyBoss2Component& component,
                                         float& reach) {
    std::vector<std::string> paths = component.enemyBoss2BodyComponents;
    paths.push_back(component.enemyBoss2HeadComponent);
    paths.push_back(component.enemyBoss2ArmorComponent);
    std::vector<const engine::Entity*> parts;
    reach = 0.0f;
    for (const std::string& path : paths) {
        const engine::Entity* part = path.empty() ? nullptr : boss.find(path);
        if (!part) continue;
        parts.push_back(part);
        for (const auto* box : part->getComponents<engine::BoxCollider2D>()) {
            // The largest half size plus offset on either axis, over all the parts. A box of size
            // (2, 1) with offset (0.5, 0) gives 1 + 0.5 = 1.5 on x and 0.5 on y, so 1.5; the
            // widest part sets the room for every leg.
            reach = std::max({reach, box->size.x * 0.5f + std::fabs(box->offset.x), box->size.y * 0.5f + std::fabs(box->offset.y)});
        }
    }
    return parts;
}
}  // namespace

std::vector<std::string> CheckBoss2Paths(const engine::Entity& stage) {
    std::vector<const engine::Entity*> bosses;
    std::vector<Box> killers;
    // Without a layer named "Killer" the index is -1, which leaves the tag as the mark of a
    // killer.
    Collect(stage, bosses, killers, engine::Layers::indexOf("Killer").value_or(-1));
    std::vector<std::string> problems;
    for (const engine::Entity* boss : bosses) {
        const auto& component = *boss->getComponent<EnemyBoss2Component>();
        const std::string name = "boss '" + boss->name() + "'";
        const std::vector<engine::Vec2> points = EnemyBoss2Component::PointPositions(*boss, component.points);
        if (points.size() < static_cast<std::size_t>(EnemyBoss2Component::PathPoints)) {
            problems.push_back(name + ": its path has " + std::to_string(points.size()) + " points, it needs " +
                               std::to_string(EnemyBoss2Component::PathPoints));
            // The legs below read points 0 to 3, so a boss with fewer points cannot be tested
            // further.
            continue;
        }
        float reach = 0.0f;
        std::vector<std::pair<engine::Vec2, engine::Vec2>> legs;
        for (const engine::Entity* part : Parts(*boss, component, reach)) {
            const std::pair<engine::Vec2, engine::Vec2> leg{part->position(), points[0]};
            // Parts that start at the same place share a first leg; keeping it once avoids the
            // same message twice.
            if (std::find(legs.begin(), legs.end(), leg) == legs.end()) legs.push_back(leg);
        }
        for (int i = 1; i < EnemyBoss2Component::PathPoints; ++i) legs.emplace_back(points[i - 1], points[i]);
        const engine::Vec2 room{reach, reach};
        for (const auto& [from, to] : legs) {
            for (const Box& killer : killers) {
                // A killer from 4.5 to 5.5 with a reach of 0.5 is tested as 4 to 6.
                if (!Crosses(from, to, killer.low - room, killer.high + room)) continue;
                problems.push_back(name + ": its path from " + Point(from) + " to " + Point(to) + " runs through the killer '" +
                                   killer.owner->name() + "' at " + Point((killer.low + killer.high) * 0.5f));
                // One message per leg: a leg through three killers names the first one found, and
                // another may show up once that one is moved.
                break;
            }
        }
    }
    return problems;
}
