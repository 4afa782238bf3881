#pragma once

// Loads the game's physics layers and their collision pairs from <assets>/physics_layers.json.
// Call once at start, before the first scene is built. Throws engine::ContentError.
void LoadPhysicsLayers();
