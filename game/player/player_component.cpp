/*
 * Registers the soldier under the local id, then gives it control.
 */
#include "game/player/player_component.h"

#include "game/app/constants_manager.h"

void PlayerComponent::onStart() {
    RegisterWithPlayers();
    TakeControl();
}

std::string PlayerComponent::GetId() { return ConstantsManager::LocalPlayerId; }
