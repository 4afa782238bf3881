/*
 * Registers itself as the scene's camera, finds the Camera2D it drives, and runs shakes as timed
 * routines that raise the camera's noise gains. StopShake is the common end: start, disable and
 * the end of a shake all go through it.
 */
#include "game/player/virtual_camera_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/render/camera2d.h"
#include "engine/scene/field_reader.h"
#include "game/player/virtual_camera_manager.h"

void VirtualCameraComponent::read(engine::FieldReader& reader) { reader.field("virtualCamera", virtualCamera); }

void VirtualCameraComponent::onCreate() {
    VirtualCameraManager::SetVirtualCameraComponent(engine::Ref<IVirtualCameraComponent>(this));
    engine::Entity* holder = &entity();
    if (!virtualCamera.empty()) {
        holder = entity().find(virtualCamera);
        // The path is tried from this entity first, then through the runtime. If both fail, the
        // component stays registered, but follow and shake requests change nothing.
        if (!holder) holder = engine::Runtime::current().find(virtualCamera);
    }
    _virtualCamera = holder ? holder->getComponent<engine::Camera2D>() : nullptr;
    if (!_virtualCamera) engine::Log::error("Follow camera " + entity().path() + ": no Camera2D at \"" + virtualCamera + "\"");
}

void VirtualCameraComponent::onStart() { StopShake(); }

void VirtualCameraComponent::onDisable() { StopShake(); }

void VirtualCameraComponent::Shake(float duration) { startRoutine(shakeFor(duration)); }

engine::Routine VirtualCameraComponent::shakeFor(float duration) {
    if (engine::Camera2D* camera = _virtualCamera.get()) {
        camera->amplitudeGain = ShakeAmplitudeGain;
        camera->frequencyGain = ShakeFrequencyGain;
    }
    co_await engine::WaitSeconds{duration};
    // Whichever shake ends first ends all: a 1 s shake begun at 0 and a 0.2 s shake begun at 0.3
    // both stop at 0.5.
    StopShake();
}

void VirtualCameraComponent::StopShake() {
    stopAllRoutines();
    if (engine::Camera2D* camera = _virtualCamera.get()) camera->amplitudeGain = 0.0f;
}

void VirtualCameraComponent::SetCameraFollow(engine::Entity* target) {
    if (engine::Camera2D* camera = _virtualCamera.get()) camera->follow = engine::Ref<engine::Entity>(target);
}
