#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/foot_enemy.h"

namespace engine {
class Animator;
class Entity;
}  // namespace engine

// A rifleman who walks a beat until he sees the player, then stands and fires from his
// bullet pool for the rest of his life. The beat: right for moveDuration seconds, a rest of
// moveDuration + 2 seconds, left for moveDuration, a rest, and so on; it ignores the player.
//
// Scene data names "weaponFire" (the entity whose animator plays the muzzle flash) and
// "bulletPool" (the entity whose children are the bullets) by path below the enemy.
class PatrollingShooter : public FootEnemy {
public:
    static constexpr float PatrolRest = 2.0f;

    engine::Ref<engine::Animator> weaponFire;
    float moveDuration = 2.0f;
    float moveSpeed = 1.5f;
    engine::Ref<engine::Entity> bulletPool;

    bool IsMoveTarget() const { return _isMoveTarget; }

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;

protected:
    engine::Routine Move() override;
    // The opening of every attack cycle: the beat ends, the rifleman stops, waits attackDelay
    // and turns to the player.
    engine::Routine StandAndAim();
    // One pool shot with the "Fire" trigger on the muzzle and on the rifleman.
    void Shoot();

    // Which leg of the beat ran last (true: the rightward one).
    bool _isMoveTarget = false;

private:
    engine::Routine PatrolLeg();
    void ResolveShooterParts();

    std::string weaponFirePath_;
    std::string bulletPoolPath_;
};
