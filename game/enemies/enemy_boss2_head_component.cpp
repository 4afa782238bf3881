/*
 * Keeps the reference to the head's hit collider for the armour to enable, and ends the whole boss
 * when the head's health is gone. The death reaches the segments through their own DestroyBody, so
 * each plays its own effects.
 */
#include "game/enemies/enemy_boss2_head_component.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/app/sound_manager.h"
#include "game/enemies/enemy_boss2_body_component.h"
#include "game/stage/game_over_manager.h"
#include "game/stage/level_reward_manager.h"

void EnemyBoss2HeadComponent::read(engine::FieldReader& reader) {
    EnemyBoss2PartComponent::read(reader);
    reader.field("enemyBoss2BodyComponents", enemyBoss2BodyComponents);
    reader.field("collider2D", collider2D);
}

void EnemyBoss2HeadComponent::onCreate() {
    // The collider is only looked up, not switched off, so scene data must have it disabled at the
    // start. If none is found, the error is logged and EnableCollider does nothing.
    engine::Entity* holder = collider2D.empty() ? &entity() : entity().find(collider2D);
    if (holder) _collider = holder->getComponent<engine::Collider2D>();
    if (!_collider) engine::Log::error("Boss head " + entity().path() + ": no hit collider \"" + collider2D + "\"");
}

void EnemyBoss2HeadComponent::EnableCollider() {
    if (engine::Collider2D* collider = _collider.get()) collider->setEnabled(true);
}

void EnemyBoss2HeadComponent::CheckEnemyHp() {
    // Health is tested first, so that Die(), which answers true only once, is not used up by a hit
    // the head survives.
    if (enemyHp > 0.0f || !Die()) return;
    for (const std::string& path : enemyBoss2BodyComponents) {
        engine::Entity* segment = BossPart(path, "enemyBoss2BodyComponents");
        auto* body = segment ? segment->getComponent<EnemyBoss2BodyComponent>() : nullptr;
        if (body && segment->activeSelf()) body->DestroyBody();  // one shot off before is skipped
    }
    SoundManager::Play3DSfx(EnumSound::SfxBloodSplat, &entity());
    LevelRewardManager::AddEnemy();
    GameOverManager::MissionSuccess();
    entity().setActive(false);
}
