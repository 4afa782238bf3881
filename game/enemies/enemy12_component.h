#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/leaping_enemy.h"

namespace engine {
class Entity;
}

// The hopping grenadier: once it has seen the player, each landing is followed by attackDelay
// on the ground, then it hops toward the player and 0.5 seconds into the hop drops a grenade
// from its pool. Only its grenades hurt.
//
// Scene data names "grenadePool" (the entity whose children are the grenades) by path.
class Enemy12Component : public LeapingEnemy {
public:
    static constexpr float GrenadeDelay = 0.5f;

    engine::Ref<engine::Entity> grenadePool;

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;

protected:
    engine::Routine AttackCoroutine() override;

private:
    void ResolvePool();
    std::string grenadePoolPath_;
};
