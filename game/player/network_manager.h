#pragma once
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "game/player/base_player_input_component.h"
#include "game/player/network_item_model.h"

class INetworkReceiver {
public:
    virtual ~INetworkReceiver() = default;
    virtual void ReceiveMessage(const NetworkItemModel& message) = 0;
    virtual void SetPlayerInputComponent(BasePlayerInputComponent* playerInputComponent) = 0;
};

class INetworkManager {
public:
    virtual ~INetworkManager() = default;
    virtual void SendMessage(const NetworkItemModel& message) = 0;
    virtual void SetNetworkReceiver(engine::Ref<INetworkReceiver> networkReceiver) = 0;
    virtual void SetPlayerInputComponent(BasePlayerInputComponent* playerInputComponent) = 0;
};

// The local command bus sender: every message goes straight to the receiver of the scene
// loaded last. The receiver is held as a checked handle: with no live receiver a message is
// dropped instead of reaching a destroyed component.
class NetworkManager : public INetworkManager {
public:
    static INetworkManager* Instance();
    static void Set(std::shared_ptr<INetworkManager> instance);

    // Sees every message sent (the recorder of --record uses it).
    using Observer = std::function<void(const NetworkItemModel&)>;
    static void SetObserver(Observer observer);

    void SendMessage(const NetworkItemModel& message) override;
    void SetNetworkReceiver(engine::Ref<INetworkReceiver> networkReceiver) override;
    void SetPlayerInputComponent(BasePlayerInputComponent* playerInputComponent) override;

private:
    void ReceiveMessage(const NetworkItemModel& message);
    engine::Ref<INetworkReceiver> _networkReceiver;
};
