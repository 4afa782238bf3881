#pragma once

namespace engine {

// Registers the drawing and UI components under their scene-data names.
void registerRenderComponents();

}  // namespace engine
