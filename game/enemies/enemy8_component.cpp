/*
 * Turns the inherited charge into a suicide attack. Contact reported by the killer component and
 * health at 0 or less both lead to SelfDestruct, which lets one blast start per life and runs it
 * as the Damage routine. The _isSelfDestructing flag ties this together: it blocks a second blast
 * and keeps a charge from switching the killer collider off.
 */
#include "game/enemies/enemy8_component.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_reader.h"
#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"
#include "game/combat/player_killer_component.h"
#include "game/enemies/enemy_actions.h"
#include "game/enemies/enemy_parts.h"
#include "game/stage/level_reward_manager.h"

void Enemy8Component::read(engine::FieldReader& fields) {
    ChargingEnemy::read(fields);
    fields.field("playerKillerComponent", playerKillerComponentPath_);
}

void Enemy8Component::onCreate() {
    ChargingEnemy::onCreate();
    ResolveKillerComponent();
}

void Enemy8Component::onEnable() {
    ChargingEnemy::onEnable();
    // Cleared on every enable, so a bomber reused after its blast can explode again.
    _isSelfDestructing = false;
}

void Enemy8Component::onStart() {
    ResolveKillerComponent();
    ChargingEnemy::onStart();
}

void Enemy8Component::ResolveKillerComponent() {
    if (playerKillerComponent) return;
    if (!playerKillerComponentPath_.empty()) {
        playerKillerComponent =
            EnemyParts::Find<PlayerKillerComponent>(entity(), playerKillerComponentPath_, "playerKillerComponent");
    } else if (engine::Collider2D* killer = playerKiller.get()) {
        // Relies on the inherited playerKiller being bound already, which is why the base onCreate
        // runs first; onStart tries again if nothing was found.
        playerKillerComponent = killer->entity().getComponent<PlayerKillerComponent>();
    }
}

void Enemy8Component::Reset() {
    ChargingEnemy::Reset();
    _isSelfDestructing = false;
}

engine::Routine Enemy8Component::NonStopAttackCoroutine() {
    const EnemyCycle cycle;
    if (PlayerKillerComponent* killer = playerKillerComponent.get()) {
        engine::Ref<Enemy8Component> self(this);
        // The callback goes through a checked Ref instead of a raw this, so it does nothing once
        // the Ref yields no bomber.
        killer->SetOnPlayerEnter([self] {
            if (Enemy8Component* bomber = self.get()) bomber->SelfDestruct();
        });
    }
    co_await Charge();
    co_await RestartCycle(*this, cycle, [this] { return NonStopAttackCoroutine(); });
}

void Enemy8Component::CheckEnemyHp() {
    if (_enemyHp <= 0.0f) SelfDestruct();
}

void Enemy8Component::SelfDestruct() {
    if (_isSelfDestructing || !entity().activeInHierarchy()) return;
    _isSelfDestructing = true;
    startRoutine(Damage());
}

void Enemy8Component::SetPlayerKillerEnabled(bool enabled) {
    // Only switching off is refused during the blast. Damage calls the ChargingEnemy version
    // directly, because its own switch-off comes while the flag is still set.
    if (!enabled && _isSelfDestructing) return;
    ChargingEnemy::SetPlayerKillerEnabled(enabled);
}

engine::Routine Enemy8Component::Damage() {
    SoundManager::Play3DSfx(EnumSound::SfxBloodSplat, &entity());
    EffectsManager::ShowEffect(EnumEffects::Explosion, &entity());
    EffectsManager::Shake(ExplosionShake);
    // Counted before the wait, so the kill does not depend on the routine lasting through the
    // blast.
    LevelRewardManager::AddEnemy();
    ChargingEnemy::SetPlayerKillerEnabled(true);
    co_await engine::WaitSeconds{BlastSeconds};
    // Off again, so that a bomber brought back by a pool starts harmless.
    ChargingEnemy::SetPlayerKillerEnabled(false);
    entity().setActive(false);
}
