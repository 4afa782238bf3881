#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/foot_enemy.h"

namespace engine {
class Collider2D;
}

// An enemy that rushes at the player: it stands still, and once it has seen the player it
// waits attackDelay, then runs toward them for moveDuration seconds with its killer collider
// on. The direction is chosen once, when the run starts; between runs it is harmless.
//
// Scene data names "playerKiller" (the entity with the killer collider) by path.
class ChargingEnemy : public FootEnemy {
public:
    float moveDuration = 1.0f;
    engine::Ref<engine::Collider2D> playerKiller;
    float moveSpeed = 4.0f;

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;

protected:
    engine::Routine Move() override;
    // One charge: the wait, the run with the killer on, the stop.
    engine::Routine Charge();
    virtual void SetPlayerKillerEnabled(bool enabled);

private:
    void ResolveKiller();

    std::string playerKillerPath_;
};
