#pragma once

namespace engine {

// Makes every component the engine provides (physics, drawing, UI, animation, audio) known
// to scene and template data by its type name. The game registers its own after these.
void registerEngineComponents();

}  // namespace engine
