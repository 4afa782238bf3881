/*
 * Listens for scene loads and places an autopilot entity in a listed scene, as long as the
 * process-wide state is driving and still at the listener's generation.
 */
#include "game/player/autopilot_manager.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "game/player/autopilot_component.h"

namespace {
struct State {
    bool driving = false;
    int generation = 0;  // a listener of an earlier Enable stays silent
};

State& state() {
    static State s;
    return s;
}
}  // namespace

void AutopilotManager::Enable(engine::Runtime& runtime, const std::vector<std::string>& sceneNames) {
    State& s = state();
    s.driving = true;
    // Enabled twice from the start, listeners hold 1 and 2; the counter is 2, so only the second
    // places an autopilot.
    const int generation = ++s.generation;
    // The runtime is captured by reference and must outlive the listener.
    runtime.scenes().addLoadedListener([&runtime, sceneNames, generation](const std::string& name) {
        if (!state().driving || state().generation != generation) return;
        if (std::find(sceneNames.begin(), sceneNames.end(), name) == sceneNames.end()) return;
        runtime.createEntity(AutopilotEntityName)->addComponent<AutopilotComponent>();
    });
}

bool AutopilotManager::IsDriving() { return state().driving; }

void AutopilotManager::Reset() {
    state().driving = false;
    ++state().generation;
}
