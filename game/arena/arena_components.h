#pragma once

namespace engine {
class Runtime;
}

// Makes the arena's components known to scene data (the connection, the menu's arena button,
// the spawner, the networked character, its state stream and its network view).
void RegisterArenaComponents();

// Registers the arena's steps: the network templates, and its resets for tests.
void RegisterArenaSteps();

// Each scene that loads in a room is the master's scene for the others (automatic scene sync).
void RegisterArenaSceneSync(engine::Runtime& runtime);
