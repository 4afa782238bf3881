/*
 * Holds the process-wide bus instance and observer, and passes messages from senders to the
 * registered receiver. The slots are function-local statics, built on first use, so code running
 * during static initialisation can reach them.
 */
#include "game/player/network_manager.h"

namespace {
std::shared_ptr<INetworkManager>& instanceSlot() {
    static std::shared_ptr<INetworkManager> instance;
    return instance;
}
NetworkManager::Observer& observerSlot() {
    static NetworkManager::Observer observer;
    return observer;
}
}  // namespace

INetworkManager* NetworkManager::Instance() { return instanceSlot().get(); }

void NetworkManager::Set(std::shared_ptr<INetworkManager> instance) { instanceSlot() = std::move(instance); }

void NetworkManager::SetObserver(Observer observer) { observerSlot() = std::move(observer); }

// The observer runs before delivery and does not depend on a receiver, so it also sees messages
// that are then dropped.
void NetworkManager::SendMessage(const NetworkItemModel& message) {
    if (observerSlot()) observerSlot()(message);
    ReceiveMessage(message);
}

void NetworkManager::ReceiveMessage(const NetworkItemModel& message) {
    if (INetworkReceiver* receiver = _networkReceiver.get()) receiver->ReceiveMessage(message);
}

void NetworkManager::SetNetworkReceiver(engine::Ref<INetworkReceiver> networkReceiver) {
    _networkReceiver = networkReceiver;
}

// The target is kept by the receiver, not the bus. Without a live receiver the call does nothing,
// so a receiver must be registered first.
void NetworkManager::SetPlayerInputComponent(BasePlayerInputComponent* playerInputComponent) {
    if (INetworkReceiver* receiver = _networkReceiver.get()) receiver->SetPlayerInputComponent(playerInputComponent);
}
