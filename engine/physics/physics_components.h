#pragma once

namespace engine {

// Registers the rigid body and the colliders under their scene-data names.
void registerPhysicsComponents();

}  // namespace engine
