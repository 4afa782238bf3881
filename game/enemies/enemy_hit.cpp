/*
 * Translates the tags of a touching entity into an EnemyHit for the enemy's own code to apply; it
 * changes neither entity.
 */
#include "game/enemies/enemy_hit.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/enemies/enemy_damager_component.h"

EnemyHit ReadEnemyHit(const engine::Entity& other, const engine::Entity& enemy) {
    EnemyHit hit;
    if (other.compareTag(ConstantsManager::PlayerBulletTag)) {
        // Searches upward too, as the tagged entity may sit below the one holding the damager.
        // Without one, damage stays empty, which differs from a damage of 0.
        if (auto* damager = other.getComponentInParent<EnemyDamagerComponent>()) {
            hit.damage = damager->GetDamage();
        } else {
            engine::Log::error("Player bullet " + other.path() + " has no EnemyDamagerComponent; " + enemy.path() +
                               " takes no damage");
        }
    }
    hit.kills = other.compareTag(ConstantsManager::KillerTag);
    return hit;
}
