#pragma once

namespace engine {

// Registers the drawing components (sprites, camera, particles, lights, tilemaps) under their
// scene-data names.
void registerRenderComponents();

}  // namespace engine
