#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class RigidBody2D;
}  // namespace engine

// The first boss running the player down through a stage: not an enemy (no health, nothing
// hurts it), only a runner whose killer colliders hurt the player. Each time the local player
// comes into play (the start, every respawn) it is put 17 units behind them, and it runs at
// them without pause. With no local player registered it stands still.
//
// Scene data names "rigidbody2D" and "animator" by path below its entity; otherwise its own
// body and its first animator are used.
class EnemyBoss1ChaseComponent : public engine::Component {
public:
    static constexpr float BehindDistance = 17.0f;
    static constexpr float ShakeDuration = 0.3f;

    engine::Ref<engine::RigidBody2D> rigidbody2D;
    float moveSpeed = 4.0f;
    engine::Ref<engine::Animator> animator;

    // Puts it BehindDistance to the left of the local player, at its own height.
    void ResetPosition();
    // Shakes the follow camera (for the events of its animation clips).
    void ShakeCamera();
    bool onAnimationEvent(const std::string& method) override;

    bool HasResetPosition() const { return _hasResetPosition; }

    void read(engine::FieldReader& fields) override;
    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;

private:
    // Placed behind the player on each appearance; cleared while the player is hidden.
    void CheckPlayer();
    void Run();
    void ResolveParts();

    std::string rigidbody2DPath_;
    std::string animatorPath_;
    bool _hasResetPosition = false;
};
