/*
 * Connects the bus to the character's input component. On creation the component registers itself
 * as the bus's receiver; a PlayerInput message is then matched by text to a member function and
 * called on the current target.
 */
#include "game/player/network_receiver.h"

#include <array>
#include <utility>

#include "game/app/constants_manager.h"

void NetworkReceiver::onCreate() {
    // Replaces the receiver registered before. Nothing here tries again, so the bus must be set
    // before this component is created.
    if (INetworkManager* bus = NetworkManager::Instance()) bus->SetNetworkReceiver(engine::Ref<INetworkReceiver>(this));
}

void NetworkReceiver::ReceiveMessage(const NetworkItemModel& message) {
    if (message.EnumNetworkItemName == EnumNetworkItemName::PlayerInput) PlayerInput(message.Value);
}

void NetworkReceiver::SetPlayerInputComponent(BasePlayerInputComponent* playerInputComponent) {
    // Replaces the previous target, so commands reach one character at a time.
    _playerInputComponent = engine::Ref<BasePlayerInputComponent>(playerInputComponent);
}

void NetworkReceiver::PlayerInput(const std::string& value) {
    BasePlayerInputComponent* target = _playerInputComponent.get();
    if (!target) return;
    using Operation = void (BasePlayerInputComponent::*)();
    // Built once and shared by all receivers. A new command needs a row here, or its text matches
    // nothing and is ignored.
    static const std::array<std::pair<const char*, Operation>, 9> routes{{
        {ConstantsManager::MoveLeftDown, &BasePlayerInputComponent::MoveLeftDown},
        {ConstantsManager::MoveLeftUp, &BasePlayerInputComponent::MoveLeftUp},
        {ConstantsManager::MoveRightDown, &BasePlayerInputComponent::MoveRightDown},
        {ConstantsManager::MoveRightUp, &BasePlayerInputComponent::MoveRightUp},
        {ConstantsManager::JumpDown, &BasePlayerInputComponent::JumpDown},
        {ConstantsManager::JumpUp, &BasePlayerInputComponent::JumpUp},
        {ConstantsManager::FireDown, &BasePlayerInputComponent::FireDown},
        {ConstantsManager::FireUp, &BasePlayerInputComponent::FireUp},
        {ConstantsManager::Grenade, &BasePlayerInputComponent::Grenade},
    }};
    for (const auto& [text, operation] : routes) {
        if (value == text) {
            (target->*operation)();
            return;
        }
    }
}
