/*
 * Moves the camera's entity after its target late in the frame and works out a shake offset kept
 * apart from that position. Enabled cameras stand in a shared list whose first entry is the main
 * one. onStart finds the target and jumps to it; onLateUpdate then eases towards it within the
 * bounds and advances the noise. viewCenter adds the shake last, so it never feeds back into the
 * following.
 */
#include "engine/render/camera2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"

namespace engine {
namespace {
std::vector<Camera2D*>& cameras() {
    static std::vector<Camera2D*> c;
    return c;
}

// Smooth 1D noise in [-1, 1]: cosine-interpolated values on integer lattice points.
float lattice(int i, float seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(seed * 668265263.0f);
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits are spread over the range: 0 gives -1 and 65535 gives 1.
    return (h & 0xFFFFu) / 32767.5f - 1.0f;
}
float smoothNoise(double t, float seed) {
    const double f = std::floor(t);
    const int i = static_cast<int>(f);
    const float u = static_cast<float>(t - f);
    // The weight has zero slope at 0 and at 1, so the curve shows no kink where one lattice
    // interval meets the next.
    const float w = (1.0f - std::cos(u * kPi)) * 0.5f;
    return lerp(lattice(i, seed), lattice(i + 1, seed), w);
}
}  // namespace

void Camera2D::read(FieldReader& reader) {
    reader.field("orthographicSize", orthographicSize);
    reader.field("backgroundColor", backgroundColor);
    reader.field("follow", followPath);
    reader.field("followOffset", followOffset);
    reader.field("damping", damping);
    reader.field("useBounds", useBounds);
    reader.field("boundsMin", boundsMin);
    reader.field("boundsMax", boundsMax);
    reader.field("noiseAmplitude", noiseAmplitude);
    reader.field("noiseFrequency", noiseFrequency);
    reader.field("amplitudeGain", amplitudeGain);
    reader.field("frequencyGain", frequencyGain);
    if (orthographicSize <= 0.0f) reader.fail("orthographicSize", "must be positive");
}

void Camera2D::onEnable() {
    if (std::find(cameras().begin(), cameras().end(), this) == cameras().end()) cameras().push_back(this);
    noiseSeed_ = Random::range(0.0f, 1000.0f);
}

// A camera enabled again joins at the end of the list, so main() may then answer another one.
void Camera2D::onDisable() { std::erase(cameras(), this); }

void Camera2D::onStart() {
    // A target already set by code wins over the path, and no jump is made for it.
    if (follow || followPath.empty()) return;
    follow = Runtime::current().find(followPath);
    if (!follow) Log::warning("Camera on " + entity().path() + " has no entity '" + followPath + "' to follow");
    snapToTarget();
}

Camera2D* Camera2D::main() { return cameras().empty() ? nullptr : cameras().front(); }

Vec2 Camera2D::clampToBounds(Vec2 c) const {
    if (!useBounds) return c;
    // Assumes a 16:9 view. Size 5.625 gives a half width of 10, so bounds from -20 to 20 let the
    // centre move from -10 to 10.
    const float halfH = orthographicSize, halfW = orthographicSize * 16.0f / 9.0f;
    // Bounds smaller than the view would give std::clamp a low above its high, which is undefined,
    // so the camera rests in their middle.
    auto axis = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi); };
    return {axis(c.x, boundsMin.x + halfW, boundsMax.x - halfW), axis(c.y, boundsMin.y + halfH, boundsMax.y - halfH)};
}

void Camera2D::snapToTarget() {
    if (Entity* target = follow.get()) entity().setPosition(clampToBounds(target->position() + followOffset));
}

void Camera2D::advanceNoise(float dt) {
    noiseTime_ += static_cast<double>(dt) * noiseFrequency * std::max(0.0f, frequencyGain);
    const float strength = noiseAmplitude * amplitudeGain;
    if (strength == 0.0f) {
        shake_ = {};
        return;
    }
    // The second call reads another time and seed, so that y does not simply repeat x.
    shake_ = {smoothNoise(noiseTime_, noiseSeed_) * strength, smoothNoise(noiseTime_ + 57.31, noiseSeed_ + 11.0f) * strength};
}

void Camera2D::onLateUpdate() {
    const float dt = Time::deltaTime();
    if (Entity* target = follow.get()) {
        const Vec2 goal = clampToBounds(target->position() + followOffset);
        Vec2 p = entity().position();
        auto approach = [dt](float from, float to, float seconds) {
            if (seconds <= 0.0f) return to;
            // Exponential approach: about 95% of the gap is closed in `seconds`.
            return from + (to - from) * (1.0f - std::exp(-3.0f * dt / seconds));
        };
        p = {approach(p.x, goal.x, damping.x), approach(p.y, goal.y, damping.y)};
        // The goal is inside the bounds, but a camera that starts outside would ease in slowly
        // without this second clamp.
        entity().setPosition(clampToBounds(p));
    }
    advanceNoise(dt);
}

Vec2 Camera2D::viewCenter() const { return entity().position() + shake_; }

ViewTransform Camera2D::viewTransform(float canvasWidth, float canvasHeight) const {
    ViewTransform v;
    v.center = viewCenter();
    v.canvasWidth = canvasWidth;
    v.canvasHeight = canvasHeight;
    // A canvas 1080 high with size 5.625 gives 96 pixels per unit.
    v.pixelsPerUnit = canvasHeight / (2.0f * orthographicSize);
    return v;
}

}  // namespace engine
