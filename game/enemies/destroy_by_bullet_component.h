#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Collider2D;
class Entity;
}  // namespace engine

// A breakable piece of scenery: the first player projectile to touch it breaks it (a sound,
// the "Destroy" animation) and turns its collider off, so later shots pass through.
class DestroyByBulletComponent : public engine::Component {
public:
    void DestroyItem();
    bool IsDestroyed() const { return _isDestroyed; }

    void onCreate() override;
    void onTriggerEnter(const engine::Contact2D& contact) override;
    void onCollisionEnter(const engine::Contact2D& contact) override;

private:
    void OnHit(engine::Entity* other);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider2D> _collider2D;
    bool _isDestroyed = false;
};
