/*
 * Holds the one registered camera component and passes shake and follow requests to it. Shakes
 * asked of EffectsManager come in through a small adapter that calls the same Shake as direct
 * callers. Each request goes through camera(), which also handles the case of no live component.
 */
#include "game/player/virtual_camera_manager.h"

#include <string>

#include "engine/platform/log.h"
#include "game/app/effects_manager.h"

namespace {
struct State {
    engine::Ref<IVirtualCameraComponent> component;
    bool reportedMissing = false;
};
State& state() {
    static State s;
    return s;
}

// Returns null when no component is live, so callers must check. Three requests without a camera
// log one warning, naming the first of them.
IVirtualCameraComponent* camera(const char* request) {
    if (IVirtualCameraComponent* component = state().component.get()) return component;
    if (!state().reportedMissing) {
        state().reportedMissing = true;
        engine::Log::warning(std::string("No follow camera in this scene: ") + request + " and later camera requests are dropped");
    }
    return nullptr;
}

// The shakes of hits, blasts and attacks, asked of EffectsManager, reach the camera here.
class ShakeThroughVirtualCamera : public ICameraShake {
public:
    void Shake(float duration) override { VirtualCameraManager::Shake(duration); }
};
ShakeThroughVirtualCamera shakeThroughCamera;
}  // namespace

void VirtualCameraManager::SetVirtualCameraComponent(engine::Ref<IVirtualCameraComponent> component) {
    state().component = component;
    // A new camera rearms the warning, so losing this one later is reported again.
    state().reportedMissing = false;
    EffectsManager::SetCameraShake(&shakeThroughCamera);
}

bool VirtualCameraManager::HasVirtualCameraComponent() { return static_cast<bool>(state().component); }

void VirtualCameraManager::Shake(float duration) {
    if (IVirtualCameraComponent* component = camera("Shake")) component->Shake(duration);
}

void VirtualCameraManager::SetCameraFollow(engine::Entity* target) {
    if (IVirtualCameraComponent* component = camera("SetCameraFollow")) component->SetCameraFollow(target);
}
