#pragma once

namespace engine {

// Registers the UI canvas and its widgets under their scene-data names.
void registerUiComponents();

}  // namespace engine
