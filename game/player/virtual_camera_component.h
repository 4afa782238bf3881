#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera2D;
class Entity;
}  // namespace engine

// What VirtualCameraManager calls on the scene's follow camera.
class IVirtualCameraComponent {
public:
    virtual ~IVirtualCameraComponent() = default;
    virtual void Shake(float duration) = 0;
    virtual void SetCameraFollow(engine::Entity* target) = 0;
};

// Drives the scene's follow-camera rig: whom it follows, and shakes through the rig's
// noise module. A shake ends every shake still running, so overlapping shakes all stop
// `duration` after the first.
// Scene field: "virtualCamera", the path of the entity with the Camera2D (empty: this one).
class VirtualCameraComponent : public engine::Component, public IVirtualCameraComponent {
public:
    static constexpr float ShakeAmplitudeGain = 1.2f;
    static constexpr float ShakeFrequencyGain = 2.0f;

    std::string virtualCamera;

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;
    void onDisable() override;

    void Shake(float duration) override;
    void SetCameraFollow(engine::Entity* target) override;
    void StopShake();

    engine::Camera2D* Camera() const { return _virtualCamera.get(); }

private:
    engine::Routine shakeFor(float duration);

    engine::Ref<engine::Camera2D> _virtualCamera;  // its gains are the noise module
};
