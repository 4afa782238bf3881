/*
 * Counts the player's health points and decides what a hit leads to. There is one shared count,
 * kept beside a weak link to the bar; methods change the count first and then pass it to
 * SetHealth, which only draws. A hit leads from DeductHealth either to a spell of immortality or
 * to LivesManager, which calls back into ResetHealth while lives remain.
 */
#include "game/combat/health_manager.h"

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "game/app/effects_manager.h"
#include "game/combat/lives_manager.h"
#include "game/player/player_manager.h"
#include "game/stage/powerup_manager.h"

namespace {
struct State {
    engine::Ref<IHealthComponent> healthComponent;
    int healthValue = HealthManager::BaseHealth;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void HealthManager::SetHealComponent(engine::Ref<IHealthComponent> healthComponent) {
    // Stored first, because SetHealth below draws through this slot.
    state().healthComponent = healthComponent;
    state().healthValue = BaseHealth;
    state().healthValue += PowerupManager::GetTotalHealth();
    SetHealth(state().healthValue);
    PlayerManager::SetIsImmortal(false);
}

int HealthManager::GetMaxHealth() { return BaseHealth + PowerupManager::GetTotalHealth(); }

void HealthManager::SetHealth(int healthValue) {
    if (IHealthComponent* bar = state().healthComponent.get()) bar->SetHealth(healthValue);
}

bool HealthManager::HasHealth() { return state().healthValue > 0; }

int HealthManager::GetHealth() { return state().healthValue; }

void HealthManager::DeductHealth(const std::string& id) {
    if (!PlayerManager::IsRegistered(id)) {
        engine::Log::warning("A hit on player \"" + id + "\", who is not in the stage, is ignored");
        return;
    }
    engine::Entity* player = PlayerManager::GetPlayerTransform(id);
    // The immortality test is what keeps a lasting contact from costing a point on every physics
    // step.
    if (!player || !player->activeInHierarchy() || PlayerManager::GetIsImmortal()) return;

    --state().healthValue;
    EffectsManager::ShowEffect(EnumEffects::BloodSplat, player);
    // Drawn before a life is taken: on the last point the bar gets 0, then ResetHealth inside
    // DeductLife draws the full value. The other order would leave 0 on the bar.
    SetHealth(state().healthValue);
    EffectsManager::Shake(HitShakeDuration);
    if (HasHealth()) {
        PlayerManager::StartImmortal(id);
    } else {
        LivesManager::DeductLife(id);
    }
}

void HealthManager::ResetHealth() {
    state().healthValue = GetMaxHealth();
    SetHealth(state().healthValue);
}

void HealthManager::AddHealth() {
    ++state().healthValue;
    SetHealth(state().healthValue);
}

void HealthManager::Reset() { state() = State{}; }
