#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "game/arena/multiplayer_service.h"

namespace services {
class RelayClient;
class RelayServer;
struct RelayClientEvent;
}  // namespace services
namespace engine {
class Inbox;
}

// Where the game finds the arena relay.
struct RelayAddressModel {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: the build's port
    // When nothing answers there, start a relay inside this process on that port (the default
    // address only: a relay named on the command line is expected to be running).
    bool startWhenAbsent = true;
};

// The multiplayer service on the game's own relay (services/relay). The relay client's network
// thread hands everything to the main thread through the runtime's inbox.
//
// The user id is the backend's player id once the player has logged in, else an id made for
// this run; the nickname is the player's name. When nothing answers at the default address the
// service starts a relay inside this process on that port and connects to it, so two games on one
// machine meet with nothing else running.
class RelayMultiplayerService : public IMultiplayerService {
public:
    static constexpr float StatesPerSecond = 20.0f;
    static constexpr int ConnectTimeoutMs = 1000;

    // The address the game's own service uses (the command line's --relay, else the default).
    static void Configure(RelayAddressModel address);
    static RelayAddressModel Configured();

    explicit RelayMultiplayerService(RelayAddressModel address);
    ~RelayMultiplayerService() override;

    void Connect(ServiceReply<ServiceDone> reply) override;
    bool IsConnected() const override;
    void JoinRandomRoom(ServiceReply<RoomAnswerModel> reply) override;
    void CreateRoom(const RoomOptionsModel& options, ServiceReply<RoomAnswerModel> reply) override;
    void SetNickName(const std::string& nickname) override;
    void LeaveRoom() override;
    bool InRoom() const override { return _inRoom; }
    bool IsMasterClient() const override { return _inRoom && _isMaster; }
    void SetRoomScene(const std::string& sceneName) override;
    std::string UserId() const override { return _userId; }
    void Instantiate(const std::string& templateName, engine::Vec2 position, float rotation, int group) override;
    void SendCall(std::uint32_t viewId, const std::string& name, const NetworkValues& values) override;
    void SendState(std::uint32_t viewId, const NetworkValues& values) override;
    double Time() const override;
    float SendRate() const override { return StatesPerSecond; }

    // The relay this process started for itself, if it did.
    services::RelayServer* LocalRelay() { return _localRelay.get(); }

private:
    void FromNetwork(services::RelayClientEvent event);
    void OnMainThread(services::RelayClientEvent event);
    void OnMessage(const services::RelayClientEvent& event);
    void OnDisconnected(const std::string& cause, bool connectFailed);
    bool StartLocalRelay();
    void StartConnecting();
    void Send(services::RelayMessage message);

    RelayAddressModel _address;
    std::shared_ptr<int> _alive;  // posted callbacks that outlive the service find it gone
    std::mutex _inboxMutex;       // the main thread sets the inbox, the network thread posts to it
    std::weak_ptr<engine::Inbox> _inbox;
    std::unique_ptr<services::RelayClient> _client;
    std::unique_ptr<services::RelayServer> _localRelay;

    // Main thread.
    bool _connected = false;
    bool _inRoom = false;
    bool _isMaster = false;
    bool _triedLocalRelay = false;
    std::string _userId;
    std::string _nickname;
    std::optional<ServiceReply<ServiceDone>> _connectReply;
    std::optional<ServiceReply<RoomAnswerModel>> _roomReply;
};
