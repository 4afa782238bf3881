#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/arena/multiplayer_service.h"

class NetworkViewComponent;

// The objects the service has made in the room, by view id. The service's object events wait
// until the arena is ready for them (its scene is in: a joiner receives the room's objects before
// it has loaded the arena); states that come before are dropped, the next ones replace them.
// Only templates made for the network are made; anything else is dropped and logged.
class NetworkViewManager {
public:
    static constexpr std::size_t MaxWaitingEvents = 256;

    static void AllowTemplate(const std::string& templateName);
    static void SetReady(bool ready);
    static bool IsReady();

    static void Instantiated(const NetworkObjectModel& object);
    static void Destroyed(std::uint32_t viewId);
    static void Call(std::uint32_t viewId, const std::string& senderUserId, const std::string& name,
                     const NetworkValues& values, double sentTime);
    static void State(std::uint32_t viewId, const std::string& senderUserId, const NetworkValues& values,
                      double sentTime);

    static NetworkViewComponent* Find(std::uint32_t viewId);
    static std::vector<NetworkViewComponent*> Views();
    // A view that is going (its entity destroyed).
    static void Forget(std::uint32_t viewId, const NetworkViewComponent* view);
    // Out of the room: the waiting events and the registry go (the objects go with their scene).
    static void Clear();
    static void ResetForTests();
};
