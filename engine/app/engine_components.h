#pragma once

namespace engine {

// Makes every component the engine provides (physics, drawing, UI, animation, audio) known
// to scene and template data by its type name, and has the renderer draw the UI canvases over
// the world. The game registers its own components after these.
void registerEngineComponents();

}  // namespace engine
