/*
 * Moves a projectile between its pool and the scene root. Points on the holder must be looked up
 * with FindPoint before Detach, since afterwards the projectile has no parent to search.
 */
#include "game/combat/pooled_projectile.h"

#include "engine/core/entity.h"
#include "engine/physics/rigid_body.h"

engine::Entity* PooledProjectile::FindPoint(const std::string& path, engine::Ref<engine::Entity>& remembered) const {
    if (path.empty()) return remembered.get();
    // For a bullet in a pool under a weapon this tries the bullet, the pool, then the weapon; the
    // nearest match wins.
    for (const engine::Entity* at = owner_.entityPtr(); at; at = at->parent()) {
        if (engine::Entity* found = at->find(path)) {
            remembered = found;
            return found;
        }
    }
    return remembered.get();
}

void PooledProjectile::Detach(engine::Entity* start) {
    engine::Entity& self = owner_.entity();
    // A launch from the root keeps the earlier parent, so Return still knows the pool.
    if (self.parent()) parent_ = self.parent();
    self.setParent(nullptr);
    if (start) self.setPosition(start->position());
}

void PooledProjectile::Return() {
    engine::Entity& self = owner_.entity();
    self.setActive(false);
    if (engine::Entity* parent = parent_.get()) self.setParent(parent);
}

engine::RigidBody2D* PooledProjectile::Body() const { return owner_.entity().getComponent<engine::RigidBody2D>(); }

void PooledProjectile::StopBody() const {
    if (engine::RigidBody2D* body = Body()) body->setVelocity({0.0f, 0.0f});
}

engine::Vec2 PooledProjectile::Direction(engine::Entity* start, engine::Entity* end) {
    if (!start || !end) return {};
    // From (1, 1) to (4, 5) the difference (3, 4) has length 5, giving (0.6, 0.8).
    return (end->position() - start->position()).normalized();
}
