#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/routine.h"

namespace engine {
class Animator;
class Entity;
}  // namespace engine
class BaseEnemy;

// The moves every enemy kind and boss is made of: a shot from a projectile pool, a push
// toward the player, a stop, and the restart of a self-repeating attack cycle.
class EnemyActions {
public:
    // Launches the first inactive child of `pool` (in child order), firing `trigger` on each
    // given animator just before. With no free child nothing happens, no animation either.
    // Returns the launched projectile, or nullptr for a lost shot.
    static engine::Entity* PoolShot(engine::Entity* pool, std::initializer_list<engine::Animator*> animators = {},
                                    const char* trigger = nullptr);

    // Sets the horizontal speed toward the player in the enemy's _playerId, vertical kept. A
    // player at exactly the enemy's x gets a push toward negative x. With no such player the
    // enemy is not pushed.
    static void PushTowardPlayer(BaseEnemy& enemy, float speed);

    // +1 when the player in the enemy's _playerId is to its right, -1 otherwise (also at exactly
    // its x); 0 with no such player.
    static int DirectionToPlayer(const BaseEnemy& enemy);

    // Horizontal speed 0, vertical kept.
    static void Stop(BaseEnemy& enemy);

    // The float "Run" on the enemy's animation (1 moving, 0 stopped).
    static void SetRun(BaseEnemy& enemy, float run);
};

// The frame an attack cycle began in, so that its end can tell whether any time has passed.
struct EnemyCycle {
    std::uint64_t startFrame;
    EnemyCycle();
};

// The end of a self-repeating attack cycle: starts `next` only while the enemy's entity is
// still active. A cycle that would end in the same frame it began waits one frame first, so
// a cycle with nothing to wait for cannot repeat endlessly within one frame.
engine::Routine RestartCycle(BaseEnemy& enemy, EnemyCycle cycle, std::function<engine::Routine()> next);
