/*
 * Registers a gold text as a display while enabled; its start asks the manager to refresh the
 * registered displays.
 */
#include "game/stage/gold_component.h"

#include <string>

void GoldComponent::onEnable() { GoldManager::AddGoldComponent(this); }

void GoldComponent::onStart() { GoldManager::UpdatePlayerGold(); }

void GoldComponent::onDisable() { GoldManager::RemoveGoldComponent(this); }

void GoldComponent::UpdatePlayerGold(int value) { goldText.text = std::to_string(value); }
