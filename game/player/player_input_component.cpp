/*
 * Translates each control of the overlay into a command text and puts it on the network bus as a
 * player input item. No press state is kept here, so each press needs its matching release to be
 * sent too.
 */
#include "game/player/player_input_component.h"

#include "game/app/constants_manager.h"
#include "game/player/network_manager.h"

void PlayerInputComponent::Send(const char* command) {
    // Without a bus the command is dropped, not queued for later.
    if (INetworkManager* bus = NetworkManager::Instance()) {
        bus->SendMessage(NetworkItemCreator::CreateNetworkItem(EnumNetworkItemName::PlayerInput, command));
    }
}

void PlayerInputComponent::MoveLeftDown() { Send(ConstantsManager::MoveLeftDown); }
void PlayerInputComponent::MoveLeftUp() { Send(ConstantsManager::MoveLeftUp); }
void PlayerInputComponent::MoveRightDown() { Send(ConstantsManager::MoveRightDown); }
void PlayerInputComponent::MoveRightUp() { Send(ConstantsManager::MoveRightUp); }
void PlayerInputComponent::JumpDown() { Send(ConstantsManager::JumpDown); }
void PlayerInputComponent::JumpUp() { Send(ConstantsManager::JumpUp); }
void PlayerInputComponent::FireDown() { Send(ConstantsManager::FireDown); }
void PlayerInputComponent::FireUp() { Send(ConstantsManager::FireUp); }
void PlayerInputComponent::Grenade() { Send(ConstantsManager::Grenade); }
