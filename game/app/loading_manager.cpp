/*
 * Forwards loading overlay requests to the component that registered itself, or drops them when
 * there is none. Each request goes through overlay, which finds the component and limits the
 * warning to one per gap.
 */
#include "game/app/loading_manager.h"

#include <string>

#include "engine/platform/log.h"

namespace {
struct State {
    engine::Ref<ILoadingComponent> component;
    bool reportedMissing = false;
};
State& state() {
    static State s;
    return s;
}

ILoadingComponent* overlay(const char* request) {
    if (ILoadingComponent* component = state().component.get()) return component;
    // Three requests in a row without a component log one warning, naming the first; the flag
    // stays set until SetLoadingComponent runs.
    if (!state().reportedMissing) {
        state().reportedMissing = true;
        engine::Log::warning(std::string("No loading overlay: ") + request + " and later overlay requests are dropped");
    }
    return nullptr;
}
}  // namespace

void LoadingManager::SetLoadingComponent(engine::Ref<ILoadingComponent> component) {
    state().component = component;
    // Rearms the warning, so losing this component later is reported again.
    state().reportedMissing = false;
}

bool LoadingManager::HasLoadingComponent() { return static_cast<bool>(state().component); }

engine::Entity* LoadingManager::ShowLoadingScreen() {
    ILoadingComponent* component = overlay("ShowLoadingScreen");
    return component ? component->ShowLoading(EnumLoading::LoadingScreen) : nullptr;
}

engine::Entity* LoadingManager::ShowLoadingPop() {
    ILoadingComponent* component = overlay("ShowLoadingPop");
    return component ? component->ShowLoading(EnumLoading::LoadingPop) : nullptr;
}

void LoadingManager::ClearLoading() {
    if (ILoadingComponent* component = overlay("ClearLoading")) component->ClearLoading();
}
