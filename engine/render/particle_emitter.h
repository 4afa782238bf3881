#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/core/opacity.h"
#include "engine/render/drawable.h"

namespace engine {

// A small particle system. On play it emits `burstCount` particles at once and then
// `rate` per second for `duration` seconds; a looping emitter starts over after each
// duration. Particles fly out within `spread` degrees around `angle`, fall with
// `gravity`, and fade from the start to the end colour and size over their lifetime.
class ParticleEmitter : public Drawable2D, public IOpacity {
public:
    enum class Shape { Square, Circle, Soft };

    bool playOnStart = true;
    bool looping = false;
    float duration = 1.0f;
    int burstCount = 20;
    float rate = 0.0f;
    float lifetime = 1.0f;
    float lifetimeRandom = 0.0f;  // +- seconds
    float speed = 3.0f;
    float speedRandom = 0.0f;     // +- units per second
    float angle = 90.0f;          // degrees, 0 = right, 90 = up
    float spread = 360.0f;
    Vec2 gravity{0.0f, -9.81f};
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float startSize = 0.2f;
    float endSize = 0.05f;
    int maxParticles = 500;
    bool additive = false;
    Shape shape = Shape::Square;

    void read(FieldReader& reader) override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;
    void draw(DrawContext& context) override;

    void play();
    // Stops emitting; with `clear` the live particles vanish too.
    void stop(bool clear = false);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    std::size_t particleCount() const { return particles_.size(); }
    void emit(int count);
    // Advances the simulation by dt seconds (the update does this with the game clock).
    void simulate(float dt);

    float opacity() const override { return opacity_; }
    void setOpacity(float opacity) override { opacity_ = opacity; }

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    float opacity_ = 1.0f;
};

}  // namespace engine
