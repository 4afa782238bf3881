#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/foot_enemy.h"

namespace engine {
class Entity;
}

// The walking gunner: stands still; once he has seen the player he waits attackDelay, then
// walks toward them for 2.5 seconds firing five shots 0.5 seconds apart, and stops again.
// The direction of the walk is chosen once, when it starts.
//
// Scene data names "bulletPool" (the entity whose children are the bullets) by path.
class Enemy10Component : public FootEnemy {
public:
    static constexpr int BurstShots = 5;
    static constexpr float BurstInterval = 0.5f;

    engine::Ref<engine::Entity> bulletPool;
    float moveSpeed = 1.5f;

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;

protected:
    engine::Routine Move() override;
    engine::Routine NonStopAttackCoroutine() override;

private:
    engine::Routine Burst();
    void ResolvePool();
    std::string bulletPoolPath_;
};
