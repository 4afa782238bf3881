/*
 * Streams this device's own object to the room and hands received messages to the components of
 * the same entity. The owner adds up frame time and, once the send interval has passed, gathers
 * the state of its INetworkStateComponents into one message. A received call is offered to the
 * components in turn until one claims its name, while a received state goes to each observer. A
 * view id of 0 means the service has not assigned the object, and nothing is sent for it.
 */
#include "game/arena/network_view_component.h"

#include <vector>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "game/arena/multiplayer_service_manager.h"
#include "game/arena/network_view_manager.h"

void NetworkViewComponent::Assign(std::uint32_t viewId, std::string ownerUserId, bool isMine) {
    _viewId = viewId;
    _ownerUserId = std::move(ownerUserId);
    _isMine = isMine;
}

void NetworkViewComponent::SendCall(const std::string& name, const NetworkValues& values) {
    if (!_isMine) {
        engine::Log::warning("Call " + name + " not sent: view " + std::to_string(_viewId) + " is " + _ownerUserId + "'s");
        return;
    }
    if (_viewId == 0) return;  // not a network object: there is no one to tell
    MultiplayerServiceManager::Service().SendCall(_viewId, name, values);
}

void NetworkViewComponent::ReceiveCall(const std::string& name, const NetworkValues& values) {
    for (INetworkCallComponent* target : entity().getComponents<INetworkCallComponent>()) {
        if (target->ReceiveNetworkCall(name, values)) return;
    }
    engine::Log::warning("Call " + name + " for view " + std::to_string(_viewId) + " has no receiver; dropped");
}

void NetworkViewComponent::ReceiveState(const NetworkValues& values, double sentTime) {
    for (INetworkStateComponent* observed : entity().getComponents<INetworkStateComponent>()) {
        observed->ReadNetworkState(values, sentTime);
    }
}

void NetworkViewComponent::onUpdate() {
    if (!_isMine || _viewId == 0) return;
    IMultiplayerService& service = MultiplayerServiceManager::Service();
    // Unscaled time keeps the stream running while the game's time is slowed or stopped.
    _sinceState += engine::Time::unscaledDeltaTime();
    const float rate = service.SendRate();
    // At 10 states a second the interval is 0.1 seconds. A rate of zero or less stops the stream
    // and never reaches the division.
    if (rate <= 0.0f || _sinceState < 1.0 / rate) return;
    _sinceState = 0.0;
    NetworkValues values;
    // The writers share one list and each reader receives the whole of it, so the devices must
    // agree on the components and their order.
    for (INetworkStateComponent* observed : entity().getComponents<INetworkStateComponent>()) {
        observed->WriteNetworkState(values);
    }
    if (!values.empty()) service.SendState(_viewId, values);
}

void NetworkViewComponent::onDestroy() { NetworkViewManager::Forget(_viewId, this); }
