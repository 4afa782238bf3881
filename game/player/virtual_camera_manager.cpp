#include "game/player/virtual_camera_manager.h"

#include <string>

#include "engine/platform/log.h"

namespace {
struct State {
    engine::Ref<IVirtualCameraComponent> component;
    bool reportedMissing = false;
};
State& state() {
    static State s;
    return s;
}

IVirtualCameraComponent* camera(const char* request) {
    if (IVirtualCameraComponent* component = state().component.get()) return component;
    if (!state().reportedMissing) {
        state().reportedMissing = true;
        engine::Log::warning(std::string("No follow camera in this scene: ") + request + " and later camera requests are dropped");
    }
    return nullptr;
}
}  // namespace

void VirtualCameraManager::SetVirtualCameraComponent(engine::Ref<IVirtualCameraComponent> component) {
    state().component = component;
    state().reportedMissing = false;
}

bool VirtualCameraManager::HasVirtualCameraComponent() { return static_cast<bool>(state().component); }

void VirtualCameraManager::Shake(float duration) {
    if (IVirtualCameraComponent* component = camera("Shake")) component->Shake(duration);
}

void VirtualCameraManager::SetCameraFollow(engine::Entity* target) {
    if (IVirtualCameraComponent* component = camera("SetCameraFollow")) component->SetCameraFollow(target);
}
