#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/foot_enemy.h"

namespace engine {
class Entity;
}

// The grenadier: stands still; once he has seen the player he turns to them and throws a
// grenade from his pool every attackDelay seconds.
//
// Scene data names "grenadePool" (the entity whose children are the grenades) by path.
class Enemy4Component : public FootEnemy {
public:
    engine::Ref<engine::Entity> grenadePool;

    // One throw from the pool, as in the attack cycle.
    void Attack();

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;

protected:
    engine::Routine Move() override;
    engine::Routine NonStopAttackCoroutine() override;

private:
    void ResolvePool();
    std::string grenadePoolPath_;
};
