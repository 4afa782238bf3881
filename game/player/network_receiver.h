#pragma once
#include <string>

#include "engine/core/object.h"
#include "game/player/network_manager.h"

// The scene's end of the command bus: delivers each command text to the current input
// target. A missing or destroyed target drops the command.
class NetworkReceiver : public engine::Component, public INetworkReceiver {
public:
    void onCreate() override;
    void ReceiveMessage(const NetworkItemModel& message) override;
    void SetPlayerInputComponent(BasePlayerInputComponent* playerInputComponent) override;
    void PlayerInput(const std::string& value);
    BasePlayerInputComponent* target() const { return _playerInputComponent.get(); }

private:
    engine::Ref<BasePlayerInputComponent> _playerInputComponent;
};
