/*
 * Removes the armour and opens the head to hits: a lethal hit deactivates the entity, and
 * onDisable then enables the head's collider.
 */
#include "game/enemies/enemy_boss2_armor_component.h"

#include "engine/core/entity.h"
#include "game/app/sound_manager.h"
#include "game/enemies/enemy_boss2_head_component.h"

void EnemyBoss2ArmorComponent::read(engine::FieldReader& reader) {
    EnemyBoss2PartComponent::read(reader);
    reader.field("enemyBoss2HeadComponent", enemyBoss2HeadComponent);
}

void EnemyBoss2ArmorComponent::CheckEnemyHp() {
    if (enemyHp > 0.0f || !Die()) return;
    SoundManager::Play3DSfx(EnumSound::SfxBloodSplat, &entity());
    entity().setActive(false);
}

void EnemyBoss2ArmorComponent::onDisable() {
    engine::Entity* head = BossPart(enemyBoss2HeadComponent, "enemyBoss2HeadComponent");
    // With the head or its component missing nothing is enabled, but the routines are still
    // stopped.
    if (auto* component = head ? head->getComponent<EnemyBoss2HeadComponent>() : nullptr) component->EnableCollider();
    stopAllRoutines();
}
