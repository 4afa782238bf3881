#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/scene/field_reader.h"

namespace engine {
class Entity;
}

// The second boss's root: it moves the chain of parts along a closed path of four points. The
// head and its armour set off together, the first body segment 0.8 seconds after them and each
// further one 0.6 seconds after the one before; every part runs through the points and round
// again at Speed without end, and turns at each corner. The fight starts as soon as the boss
// is active.
//
// Scene data names parts by path below the boss: `points` (the path's points, the first four
// used; fewer than four is a content error and the boss stays where it is),
// `enemyBoss2HeadComponent`, `enemyBoss2ArmorComponent`, `enemyBoss2BodyComponents` (in the
// order in which they follow the head).
class EnemyBoss2Component : public engine::Component {
public:
    static constexpr int PathPoints = 4;
    static constexpr float Speed = 3.0f;  // units per second along the path
    static constexpr float HeadStartSeconds = 0.2f;
    static constexpr float SegmentSpacingSeconds = 0.6f;

    std::vector<std::string> points;
    std::string enemyBoss2HeadComponent = "Head";
    std::string enemyBoss2ArmorComponent = "Armor";
    std::vector<std::string> enemyBoss2BodyComponents;

    EnemyBoss2Component();

    void read(engine::FieldReader& reader) override;
    void onStart() override;

    // The path's points in the world, read when the boss first became active.
    const std::array<engine::Vec2, PathPoints>& Paths() const { return _paths; }
    bool IsMoving() const { return _isMoving; }

    // The turn at a corner: the part's right axis along (its position - entry `index` of
    // `paths`). An index outside 0 to 3 turns nothing; so does a part standing exactly on the
    // point, which keeps the heading it had.
    static void TurnAtWaypoint(engine::Entity& part, const std::array<engine::Vec2, PathPoints>& paths, int index);

    // The world positions of the entities named by `points` below `boss`, in order (the
    // content check reads a built stage with it); a missing one is left out.
    static std::vector<engine::Vec2> PointPositions(const engine::Entity& boss, const std::vector<std::string>& points);

private:
    engine::Routine MoveEnemy();
    void StartPath(engine::Entity* part);

    std::array<engine::Vec2, PathPoints> _paths{};
    bool _isMoving = false;
};
