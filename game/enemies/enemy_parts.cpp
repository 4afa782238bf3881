/*
 * Looks up an enemy's parts by path and logs what is wanted but not found, naming the scene field
 * so the faulty entry can be traced.
 */
#include "game/enemies/enemy_parts.h"

#include "engine/platform/log.h"

engine::Entity* EnemyParts::FindEntity(engine::Entity& enemy, const std::string& path, const char* field) {
    if (path.empty()) return nullptr;
    if (engine::Entity* found = enemy.find(path)) return found;
    engine::Log::error("Enemy " + enemy.path() + ": no entity \"" + path + "\" for " + field);
    return nullptr;
}

void EnemyParts::Missing(engine::Entity& enemy, engine::Entity& holder, const char* field) {
    engine::Log::error("Enemy " + enemy.path() + ": " + holder.path() + " has nothing to serve as " + field);
}
