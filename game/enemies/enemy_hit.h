#pragma once
#include <optional>

namespace engine {
class Entity;
}

// What touching `other` does to an enemy: the damage of a player's bullet, and whether `other`
// is a killer that finishes the enemy at once.
struct EnemyHit {
    std::optional<float> damage;
    bool kills = false;
};

// A player's bullet without an EnemyDamagerComponent does nothing and is logged against `enemy`.
EnemyHit ReadEnemyHit(const engine::Entity& other, const engine::Entity& enemy);
