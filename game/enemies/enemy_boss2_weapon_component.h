#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/scene/field_reader.h"

namespace engine {
class Animator;
class Entity;
}  // namespace engine

// A turret of the second boss: every frame it turns its right axis (the way its barrel points)
// toward the local player, by the fraction `turnRate` x the frame's time (a fraction of 1 or
// more snaps onto the player); with no player to see it holds its aim. From its first
// activation it fires a shot from `bulletPool` every `attackDelay` seconds, with the trigger
// "Fire" on `weaponFire`, for as long as it is active; the bullets take their direction from
// start and end points that turn with it.
//
// Scene data names parts by path below the turret: `weaponFire` (the entity with the animator,
// "" for its own), `bulletPool`.
class EnemyBoss2WeaponComponent : public engine::Component {
public:
    float turnRate = 2.0f;
    std::string weaponFire;
    std::string bulletPool = "BulletPool";
    float attackDelay = 2.0f;

    // One shot from the pool, when a bullet is free.
    void Attack();
    // The aim of one frame of `seconds`.
    void Aim(float seconds);

    void read(engine::FieldReader& reader) override;
    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine FireCycle();
};
