/*
 * Holds the multiplayer service, the registered callbacks and the scene-sync switch in one static
 * registry, and routes the service's reports. Object, call and state reports pass straight to
 * NetworkViewManager, while a disconnect or a left room first clears the views there and then
 * tells the callbacks. Scene sync runs both ways: a master publishes the scene it has loaded, and
 * a reported room scene makes this device load the arena. Service() creates the service on first
 * use; LeaveRoom and SceneLoaded look at the stored pointer instead, so they never create one.
 */
#include "game/arena/multiplayer_service_manager.h"

#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "game/app/constants_manager.h"
#include "game/app/transition_manager.h"
#include "game/arena/network_view_manager.h"
#include "game/arena/relay_multiplayer_service.h"

namespace {
struct Registry {
    std::shared_ptr<IMultiplayerService> service;
    engine::Ref<IMultiplayerCallbacks> callbacks;
    bool syncScene = false;
};
Registry& state() {
    static Registry s;
    return s;
}
}  // namespace

void MultiplayerServiceManager::SetService(std::shared_ptr<IMultiplayerService> service) {
    state().service = std::move(service);
}

IMultiplayerService& MultiplayerServiceManager::Service() {
    // The address is copied into the service here, so a later Configure takes effect only once
    // this service has been dropped by Shutdown or replaced through SetService.
    if (!state().service) state().service = std::make_shared<RelayMultiplayerService>(RelayMultiplayerService::Configured());
    return *state().service;
}

void MultiplayerServiceManager::Shutdown() { state().service.reset(); }

void MultiplayerServiceManager::SetCallbacks(engine::Ref<IMultiplayerCallbacks> callbacks) {
    state().callbacks = callbacks;
}

void MultiplayerServiceManager::LeaveRoom() {
    if (!state().service || !state().service->InRoom()) return;
    state().service->LeaveRoom();
    // The relay service clears its in-room flag when asked to leave and then ignores the relay's
    // own LeftRoom message, so the callbacks have to be told here.
    LeftRoom();
}

void MultiplayerServiceManager::SetAutomaticallySyncScene(bool sync) { state().syncScene = sync; }

bool MultiplayerServiceManager::AutomaticallySyncScene() { return state().syncScene; }

void MultiplayerServiceManager::Disconnected(const std::string& cause) {
    // The views go before the callbacks run, so a callback that loads another scene or connects
    // again finds an empty registry.
    NetworkViewManager::Clear();
    if (IMultiplayerCallbacks* callbacks = state().callbacks.get()) {
        callbacks->OnDisconnected(cause);
    } else {
        engine::Log::info("Disconnected from the multiplayer service (" + cause + ")");
    }
}

void MultiplayerServiceManager::LeftRoom() {
    NetworkViewManager::Clear();
    if (IMultiplayerCallbacks* callbacks = state().callbacks.get()) callbacks->OnLeftRoom();
}

void MultiplayerServiceManager::RoomSceneChanged(const std::string& scene) {
    if (!state().syncScene || scene.empty()) return;
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    // A scene still being loaded counts like the current one, so a repeated report during the load
    // does not start it again.
    if (!runtime || runtime->scenes().currentSceneName() == scene || TransitionManager::LoadingSceneName() == scene) return;
    if (scene != ConstantsManager::MultiplayerScene) {
        engine::Log::warning("The room's master is in " + scene + ", which is no scene of the arena; staying here");
        return;
    }
    TransitionManager::LoadMultiplayer();
}

void MultiplayerServiceManager::SceneLoaded(const std::string& sceneName) {
    if (!state().syncScene || !state().service) return;
    IMultiplayerService& service = *state().service;
    if (service.InRoom() && service.IsMasterClient()) service.SetRoomScene(sceneName);
}

void MultiplayerServiceManager::Instantiated(const NetworkObjectModel& object) { NetworkViewManager::Instantiated(object); }

void MultiplayerServiceManager::Destroyed(std::uint32_t viewId) { NetworkViewManager::Destroyed(viewId); }

void MultiplayerServiceManager::Call(std::uint32_t viewId, const std::string& senderUserId, const std::string& name,
                                     const NetworkValues& values, double sentTime) {
    NetworkViewManager::Call(viewId, senderUserId, name, values, sentTime);
}

void MultiplayerServiceManager::State(std::uint32_t viewId, const std::string& senderUserId, const NetworkValues& values,
                                      double sentTime) {
    NetworkViewManager::State(viewId, senderUserId, values, sentTime);
}

void MultiplayerServiceManager::ResetForTests() {
    state() = Registry{};
    NetworkViewManager::ResetForTests();
}
