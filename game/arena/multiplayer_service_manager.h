#pragma once
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "game/arena/multiplayer_service.h"

// What the service reports about the connection and the room, to the connection component.
class IMultiplayerCallbacks {
public:
    virtual ~IMultiplayerCallbacks() = default;
    // The connection ended while no request was waiting (a request's own failure says so).
    virtual void OnDisconnected(const std::string& cause) = 0;
    virtual void OnLeftRoom() = 0;
};

// The multiplayer service the arena talks to, and the one door by which the service's own
// reports enter the game (on the main thread): connection and room events go to the registered
// callbacks, objects, calls and states to NetworkViewManager. It also does the automatic scene
// synchronisation: while it is on, the master publishes each scene it loads in the room, and
// the other players load the room's scene.
class MultiplayerServiceManager {
public:
    // nullptr goes back to the relay service at the configured address.
    static void SetService(std::shared_ptr<IMultiplayerService> service);
    static IMultiplayerService& Service();
    // Ends the service (its connection, and a relay it started in this process).
    static void Shutdown();

    static void SetCallbacks(engine::Ref<IMultiplayerCallbacks> callbacks);

    // Leaves the room now (the arena scene is going); the callbacks hear of it at once.
    static void LeaveRoom();

    static void SetAutomaticallySyncScene(bool sync);
    static bool AutomaticallySyncScene();

    // Reports of the service.
    static void Disconnected(const std::string& cause);
    static void LeftRoom();
    static void RoomSceneChanged(const std::string& scene);
    static void Instantiated(const NetworkObjectModel& object);
    static void Destroyed(std::uint32_t viewId);
    static void Call(std::uint32_t viewId, const std::string& senderUserId, const std::string& name,
                     const NetworkValues& values, double sentTime);
    static void State(std::uint32_t viewId, const std::string& senderUserId, const NetworkValues& values,
                      double sentTime);

    // A scene has loaded (registered with the runtime's scene manager by the arena).
    static void SceneLoaded(const std::string& sceneName);

    static void ResetForTests();
};
