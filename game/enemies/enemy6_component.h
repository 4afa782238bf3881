#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/leaping_enemy.h"

namespace engine {
class Entity;
}

// The hopping gunner: once it has seen the player, each landing is followed by attackDelay on
// the ground, then it turns to the player, hops left or right at random (even odds, from the
// game's seeded random source) and 0.2 seconds into the hop fires one shot from its pool the
// way it faces.
//
// Scene data names "bulletPool" (the entity whose children are the bullets) by path.
class Enemy6Component : public LeapingEnemy {
public:
    static constexpr float ShotDelay = 0.2f;

    engine::Ref<engine::Entity> bulletPool;

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;

protected:
    engine::Routine AttackCoroutine() override;

private:
    void ResolvePool();
    std::string bulletPoolPath_;
};
