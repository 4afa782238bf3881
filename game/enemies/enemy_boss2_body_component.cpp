/*
 * Brings both ends of a segment, its own lost health and the head's death, together in
 * DestroyBody, where Die() lets the effects through once.
 */
#include "game/enemies/enemy_boss2_body_component.h"

#include "engine/core/entity.h"
#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"

void EnemyBoss2BodyComponent::CheckEnemyHp() {
    if (enemyHp <= 0.0f) DestroyBody();
}

void EnemyBoss2BodyComponent::DestroyBody() {
    if (!Die()) return;
    EffectsManager::ShowEffect(EnumEffects::BloodSplat, &entity());
    SoundManager::Play3DSfx(EnumSound::SfxBloodSplat, &entity());
    entity().setActive(false);
}
