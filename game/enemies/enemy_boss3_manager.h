#pragma once

// The third boss's spawners of the stage being played: how many stand and how many are down.
// The stage is won when the last of them falls. The counts belong to the stage: they start
// again at every stage load.
class EnemyBoss3Manager {
public:
    // A spawner has become active in this stage.
    static void AddSpawner();
    // A spawner is down; true when it was the last one standing.
    static bool SpawnerDestroyed();

    static int SpawnerCount();
    static int DestroyedCount();
    // The stage's counts cleared (registered with the stage-scope resets).
    static void Reset();
};
