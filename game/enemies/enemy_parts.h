#pragma once
#include <string>

#include "engine/core/entity.h"

// Finds the parts an enemy's scene data names by path below the enemy's entity. An empty
// path means the part is not used; a path that leads nowhere is a content error, logged.
class EnemyParts {
public:
    static engine::Entity* FindEntity(engine::Entity& enemy, const std::string& path, const char* field);

    // The component on the entity at `path`.
    template <class T>
    static T* Find(engine::Entity& enemy, const std::string& path, const char* field) {
        engine::Entity* holder = FindEntity(enemy, path, field);
        if (!holder) return nullptr;
        T* part = holder->getComponent<T>();
        if (!part) Missing(enemy, *holder, field);
        return part;
    }

private:
    static void Missing(engine::Entity& enemy, engine::Entity& holder, const char* field);
};
