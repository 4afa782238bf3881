#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/draw_context.h"

namespace engine {

class Entity;

// An orthographic camera. It can follow a target with damping and an offset, stay inside
// bounds, and shake through a noise module whose strength and speed are the amplitude
// and frequency gains (both 0 = still).
class Camera2D : public Component {
public:
    float orthographicSize = 5.625f;  // half the visible height, world units
    Color backgroundColor{0.1f, 0.12f, 0.16f, 1.0f};
    Ref<Entity> follow;
    std::string followPath;  // scene data: the entity to follow, found when the camera starts
    Vec2 followOffset;
    Vec2 damping{0.5f, 0.5f};  // seconds to close most of the gap per axis; 0 snaps
    bool useBounds = false;
    Vec2 boundsMin;
    Vec2 boundsMax;
    // Noise profile: displacement in world units and speed in cycles per second at gain 1.
    float noiseAmplitude = 0.1f;
    float noiseFrequency = 8.0f;
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;

    void read(FieldReader& reader) override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onLateUpdate() override;

    // Jumps to the follow target at once (after a respawn or a scene start).
    void snapToTarget();
    // The point the camera looks at this frame, shake included.
    Vec2 viewCenter() const;
    Vec2 shakeOffset() const { return shake_; }
    ViewTransform viewTransform(float canvasWidth, float canvasHeight) const;

    // The first enabled camera, or nullptr.
    static Camera2D* main();

private:
    Vec2 clampToBounds(Vec2 center) const;
    void advanceNoise(float dt);
    Vec2 shake_;
    double noiseTime_ = 0.0;
    float noiseSeed_ = 0.0f;
};

}  // namespace engine
