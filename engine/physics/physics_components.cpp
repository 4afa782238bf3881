/*
 * Registers the rigid body and the three concrete colliders under their type names; Collider2D is
 * left out because it is abstract.
 */
#include "engine/physics/physics_components.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component_registry.h"

namespace engine {

void registerPhysicsComponents() {
    ComponentRegistry::add<RigidBody2D>("RigidBody2D");
    ComponentRegistry::add<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::add<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::add<ChainCollider2D>("ChainCollider2D");
}

}  // namespace engine
