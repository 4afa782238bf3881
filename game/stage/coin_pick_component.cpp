/*
 * Turns the player's touch, by trigger or collision, into a single pickup that plays its feedback,
 * raises the coin count and the level's gold, then removes the coin.
 */
#include "game/stage/coin_pick_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/contact.h"
#include "game/app/constants_manager.h"
#include "game/app/effects_manager.h"
#include "game/stage/coin_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/app/sound_manager.h"

void CoinPickComponent::onTriggerEnter(const engine::Contact2D& contact) { OnTouch(contact.other); }

void CoinPickComponent::onCollisionEnter(const engine::Contact2D& contact) { OnTouch(contact.other); }

void CoinPickComponent::OnTouch(const engine::Entity* other) {
    if (other && other->compareTag(ConstantsManager::PlayerTag)) AddCoin();
}

void CoinPickComponent::AddCoin() {
    if (_isPicked) return;
    // Set before any reward, so a second contact in the same frame does not pay again.
    _isPicked = true;

    SoundManager::PlaySfx(EnumSound::SfxGold);
    EffectsManager::ShowEffect(EnumEffects::PickUpItem, &entity());
    CoinManager::AddCoin();
    LevelRewardManager::AddGold();
    engine::Runtime::current().destroy(&entity());
}
