#pragma once
#include "game/enemies/base_enemy.h"

// An enemy on foot. Its body slides without friction so that a velocity set once carries it
// through a whole walk or charge; between its own moves it therefore holds its ground in
// every physics step, or a push (the player walking into it) would send it sliding away.
class FootEnemy : public BaseEnemy {
public:
    // Every life starts standing.
    void onEnable() override;
    // The ground test, then the hold while standing.
    void onFixedUpdate() override;

    bool IsMoving() const { return _isMoving; }

protected:
    // Starts or ends a move of its own, with "Run" 1 or 0 on its animation.
    void SetMoving(bool moving);

private:
    bool _isMoving = false;
};
