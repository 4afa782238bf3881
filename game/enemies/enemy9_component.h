#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/enemies/base_enemy.h"

namespace engine {
class Collider2D;
}

// The pop-up: hides until the player comes into its zone and shows itself while they stay
// there, every frame from the start. Shown, its body can be hit (enemyCollider) and hurts
// (playerKiller); hidden, neither: bullets pass it by. Its "Show" and "Hide" animations bring
// the art into and out of view.
//
// Scene data names "playerKiller" and "enemyCollider" (entities with those colliders) by path;
// without "enemyCollider" the collider on the enemy's own entity is used.
class Enemy9Component : public BaseEnemy {
public:
    engine::Ref<engine::Collider2D> playerKiller;
    engine::Ref<engine::Collider2D> enemyCollider;

    bool IsShown() const { return _isPlayerDetected; }

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

protected:
    engine::Routine Move() override;
    engine::Routine NonStopAttackCoroutine() override;

private:
    void ResolveColliders();
    void SetColliders(bool enabled);
    void SetTriggers(const char* set, const char* clear);
    std::string playerKillerPath_;
    std::string enemyColliderPath_;
};
