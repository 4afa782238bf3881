#pragma once
#include "engine/core/routine.h"
#include "game/enemies/base_enemy.h"

// A straw target for practice shots: stands still and, once it has seen the player, turns to
// face them and wobbles (the "Attack" trigger) every attackDelay seconds. It hurts nobody.
class TrainingDummyComponent : public BaseEnemy {
public:
    int Wobbles() const { return wobbles_; }

protected:
    engine::Routine Move() override;
    engine::Routine NonStopAttackCoroutine() override;

private:
    int wobbles_ = 0;
};
