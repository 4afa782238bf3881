#include "game/player/autopilot_manager.h"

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

void AutopilotManager::Enable(engine::Runtime& runtime, const std::string& sceneName) {
    State& s = state();
    s.driving = true;
    const int generation = ++s.generation;
    runtime.scenes().addLoadedListener([&runtime, sceneName, generation](const std::string& name) {
        if (!state().driving || state().generation != generation || name != sceneName) return;
        runtime.createEntity(AutopilotEntityName)->addComponent<AutopilotComponent>();
    });
}

bool AutopilotManager::IsDriving() { return state().driving; }

void AutopilotManager::Reset() {
    state().driving = false;
    ++state().generation;
}
