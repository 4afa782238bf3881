/*
 * Turns trigger and collision contacts into damage for one part. Both go through OnHit, which
 * reads the other entity's effect and leads to the derived class's CheckEnemyHp; that in turn
 * relies on Die() to act once.
 */
#include "game/enemies/enemy_boss2_part_component.h"

#include "engine/core/entity.h"
#include "engine/physics/contact.h"
#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/app/effects_manager.h"
#include "game/enemies/enemy_hit.h"

void EnemyBoss2PartComponent::read(engine::FieldReader& reader) { reader.field("enemyHp", enemyHp); }

void EnemyBoss2PartComponent::onTriggerEnter(const engine::Contact2D& contact) { OnHit(contact.other); }
void EnemyBoss2PartComponent::onCollisionEnter(const engine::Contact2D& contact) { OnHit(contact.other); }

void EnemyBoss2PartComponent::OnHit(engine::Entity* other) {
    if (!other || _isDead) return;
    const EnemyHit hit = ReadEnemyHit(*other, entity());
    if (hit.damage) Damage(*hit.damage);
    // A hit can carry both damage and a kill, so CheckEnemyHp may run twice for one contact; Die()
    // lets only the first death through.
    if (hit.kills) {
        enemyHp = 0.0f;
        CheckEnemyHp();
    }
}

void EnemyBoss2PartComponent::Damage(float damage) {
    EffectsManager::ShowEffect(EnumEffects::BloodSplat, &entity());
    enemyHp -= damage;
    CheckEnemyHp();
}

bool EnemyBoss2PartComponent::Die() {
    if (_isDead) return false;
    _isDead = true;
    return true;
}

engine::Entity* EnemyBoss2PartComponent::BossPart(const std::string& path, const char* field) const {
    if (path.empty()) return nullptr;
    // Paths start at the parent, so a part must be a direct child of the boss's root; one without
    // a parent searches below itself.
    const engine::Entity* boss = entity().parent() ? entity().parent() : &entity();
    if (engine::Entity* found = boss->find(path)) return found;
    engine::Log::error("Boss part " + entity().path() + ": no entity \"" + path + "\" for " + field);
    return nullptr;
}
