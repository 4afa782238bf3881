/*
 * Keeps three counter texts equal to the power-up stock: enabling joins PowerupManager's list of
 * displays, onStart asks it for a first update, and disabling leaves the list.
 */
#include "game/stage/powerup_component.h"

#include <string>

void PowerupComponent::onEnable() { PowerupManager::AddPowerupComponent(this); }

void PowerupComponent::onStart() { PowerupManager::UpdatePowerup(); }

void PowerupComponent::onDisable() { PowerupManager::RemovePowerupComponent(this); }

void PowerupComponent::UpdatePlusHealth(int count) { plusHealthText.text = std::to_string(count); }

void PowerupComponent::UpdatePlusDamage(int count) { plusDamageText.text = std::to_string(count); }

void PowerupComponent::UpdatePlusLife(int count) { plusLifeText.text = std::to_string(count); }
