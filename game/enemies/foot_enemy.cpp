/*
 * Adds a moving flag to BaseEnemy, and while it is false every physics step stops the body again.
 */
#include "game/enemies/foot_enemy.h"

#include "game/enemies/enemy_actions.h"

void FootEnemy::onEnable() {
    BaseEnemy::onEnable();
    _isMoving = false;
}

void FootEnemy::onFixedUpdate() {
    BaseEnemy::onFixedUpdate();
    if (!_isMoving) EnemyActions::Stop(*this);
}

void FootEnemy::SetMoving(bool moving) {
    _isMoving = moving;
    EnemyActions::SetRun(*this, moving ? 1.0f : 0.0f);
}
