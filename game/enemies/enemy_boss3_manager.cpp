/*
 * Keeps the spawners added and the spawners down in one State shared by the static methods; with
 * three added, the third SpawnerDestroyed call returns true.
 */
#include "game/enemies/enemy_boss3_manager.h"

namespace {
struct State {
    int spawners = 0;
    int destroyed = 0;
};

State& state() {
    static State s;
    return s;
}
}  // namespace

void EnemyBoss3Manager::AddSpawner() { ++state().spawners; }

bool EnemyBoss3Manager::SpawnerDestroyed() {
    State& s = state();
    ++s.destroyed;
    return s.destroyed >= s.spawners;
}

int EnemyBoss3Manager::SpawnerCount() { return state().spawners; }
int EnemyBoss3Manager::DestroyedCount() { return state().destroyed; }
void EnemyBoss3Manager::Reset() { state() = State{}; }
