#pragma once
#include "engine/core/object.h"
#include "game/player/virtual_camera_component.h"

// Forwards follow and shake requests to the scene's camera. With no live camera a request
// is dropped (reported once until a camera registers). A camera registering also makes this
// the way EffectsManager's shakes reach the camera.
class VirtualCameraManager {
public:
    static void SetVirtualCameraComponent(engine::Ref<IVirtualCameraComponent> component);
    static bool HasVirtualCameraComponent();

    static void Shake(float duration);
    static void SetCameraFollow(engine::Entity* target);
};
