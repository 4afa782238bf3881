#pragma once
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

// The developer's and demo autopilot: once switched on, every stage scene (the game scene, the
// tutorial) that loads gets an autopilot that plays it through the command bus, and the
// devices stay quiet.
class AutopilotManager {
public:
    static constexpr const char* AutopilotEntityName = "Autopilot";

    // From now on each load of one of `sceneNames` brings an autopilot into the scene.
    static void Enable(engine::Runtime& runtime, const std::vector<std::string>& sceneNames = {"GameScene"});
    static bool IsDriving();
    // Switched off; autopilots already placed stay until their scene goes (tests).
    static void Reset();
};
