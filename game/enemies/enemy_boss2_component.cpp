/*
 * Sends the boss's parts round four points with tweens. onStart copies the points into _paths and
 * starts MoveEnemy, which releases the parts one after another through StartPath. From then on
 * each part follows its own looping tween, whose callback turns it at the waypoints, so there is
 * no work per frame here.
 */
#include "game/enemies/enemy_boss2_component.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/tween/tween_manager.h"
#include "game/enemies/enemy_parts.h"

EnemyBoss2Component::EnemyBoss2Component() = default;

void EnemyBoss2Component::read(engine::FieldReader& reader) {
    reader.field("points", points);
    reader.field("enemyBoss2HeadComponent", enemyBoss2HeadComponent);
    reader.field("enemyBoss2ArmorComponent", enemyBoss2ArmorComponent);
    reader.field("enemyBoss2BodyComponents", enemyBoss2BodyComponents);
}

std::vector<engine::Vec2> EnemyBoss2Component::PointPositions(const engine::Entity& boss,
                                                              const std::vector<std::string>& points) {
    std::vector<engine::Vec2> found;
    for (const std::string& path : points) {
        // A missing point leaves no gap: of five names with the second not found, the path uses
        // the first, third, fourth and fifth.
        if (const engine::Entity* point = path.empty() ? nullptr : boss.find(path)) found.push_back(point->position());
    }
    return found;
}

void EnemyBoss2Component::onStart() {
    const std::vector<engine::Vec2> at = PointPositions(entity(), points);
    if (at.size() < PathPoints) {
        engine::Log::error("Boss " + entity().path() + ": its path has " + std::to_string(at.size()) +
                           " points, it needs " + std::to_string(PathPoints) + "; it stays where it is");
        return;
    }
    // World positions are copied once, so moving the point entities later does not change the
    // path.
    for (int i = 0; i < PathPoints; ++i) _paths[static_cast<std::size_t>(i)] = at[static_cast<std::size_t>(i)];
    _isMoving = true;
    startRoutine(MoveEnemy());
}

engine::Routine EnemyBoss2Component::MoveEnemy() {
    StartPath(EnemyParts::FindEntity(entity(), enemyBoss2HeadComponent, "enemyBoss2HeadComponent"));
    StartPath(EnemyParts::FindEntity(entity(), enemyBoss2ArmorComponent, "enemyBoss2ArmorComponent"));
    co_await engine::WaitSeconds{HeadStartSeconds};
    for (const std::string& path : enemyBoss2BodyComponents) {
        // The wait comes before the lookup, so segments leave at 0.8, 1.4 and 2.0 seconds, and a
        // missing one still uses up its 0.6 seconds, leaving a gap in the chain.
        co_await engine::WaitSeconds{SegmentSpacingSeconds};
        StartPath(EnemyParts::FindEntity(entity(), path, "enemyBoss2BodyComponents"));
    }
}

void EnemyBoss2Component::StartPath(engine::Entity* part) {
    if (!part) return;
    const std::vector<engine::Vec2> waypoints(_paths.begin(), _paths.end());
    const std::array<engine::Vec2, PathPoints> paths = _paths;
    engine::Ref<engine::Entity> handle(part);
    // Reports name the point the part heads for next: the first when it sets off, the one
    // after each point it reaches, and the first again as a round ends where it began.
    TurnAtWaypoint(*part, paths, 0);
    // The callback captures a Ref and its own copy of the points, so it does not depend on this
    // component or on a raw pointer to the part.
    engine::Tweens::path(part, waypoints, Speed, [handle, paths](int reached) {
        // Reaching point 0 turns the part for point 1; reaching point 3 gives (3 + 1) % 4 = 0.
        if (engine::Entity* p = handle.get()) TurnAtWaypoint(*p, paths, (reached + 1) % PathPoints);
    }).setLoops(-1);
}

void EnemyBoss2Component::TurnAtWaypoint(engine::Entity& part, const std::array<engine::Vec2, PathPoints>& paths,
                                         int index) {
    if (index < 0 || index >= PathPoints) return;
    // The vector runs from the waypoint to the part, so the right axis points away from the goal:
    // a part at (0, 0) heading for (4, 0) gets (-4, 0), which is 180 degrees.
    const engine::Vec2 along = part.position() - paths[static_cast<std::size_t>(index)];
    if (along.lengthSquared() < 1e-8f) return;
    part.setRotation(std::atan2(along.y, along.x) * engine::kRadToDeg);
}
