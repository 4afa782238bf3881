#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/leaping_enemy.h"

namespace engine {
class Collider2D;
}

// A leaper that hurts with its body: its killer collider goes on as it leaps at the player
// and stays on until the next attack starts after landing, so it is harmless only while it
// waits on the ground.
//
// Scene data names "playerKiller" (the entity with the killer collider) by path.
class PouncingEnemy : public LeapingEnemy {
public:
    engine::Ref<engine::Collider2D> playerKiller;

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;

protected:
    // "Attack" back to 0 and the killer off.
    void OnAttackStart() override;
    // The wait, then the leap toward the player with "Attack" 1 and the killer on.
    engine::Routine Pounce();
    void SetPlayerKillerEnabled(bool enabled);

private:
    void ResolveKiller();
    std::string playerKillerPath_;
};
