#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Entity;
class Component;
class RigidBody2D;
}  // namespace engine

// The launch and return of a pooled projectile (bullets and grenades): it leaves its pool
// container for the scene root at launch and goes back under it when it ends.
class PooledProjectile {
public:
    explicit PooledProjectile(engine::Component& owner) : owner_(owner) {}

    // Finds a point by path on the projectile or, searching upwards, on the weapon or
    // thrower that holds its pool. Found points are remembered for launches made after the
    // holder is gone.
    engine::Entity* FindPoint(const std::string& path, engine::Ref<engine::Entity>& remembered) const;

    // Remembers the parent, detaches to the root and moves to `start` (when there is one).
    void Detach(engine::Entity* start);
    // Deactivates, then re-attaches under the remembered parent. A parent that no longer
    // exists (its weapon was replaced) leaves the projectile inactive at the root.
    void Return();
    // The body's velocity set to zero, so a reused projectile never keeps its last speed.
    void StopBody() const;
    engine::RigidBody2D* Body() const;

    // The normalised direction from `start` to `end`; zero when either is missing.
    static engine::Vec2 Direction(engine::Entity* start, engine::Entity* end);

    engine::Entity* RememberedParent() const { return parent_.get(); }

private:
    engine::Component& owner_;
    engine::Ref<engine::Entity> parent_;
};
