/*
 * Emits particles in bursts and at a steady rate, moves them each update and draws them as tinted
 * images. `play` starts a cycle, `simulate` ages and moves particles before adding new ones
 * through `emit`, and `draw` derives colour and size from each particle's age. Positions are in
 * world space, so particles already out do not follow the entity.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/platform/random.h"
#include "engine/render/draw_context.h"
#include "engine/render/image.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"

namespace engine {
namespace {
Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
}  // namespace

void ParticleEmitter::read(FieldReader& reader) {
    reader.field("playOnStart", playOnStart);
    reader.field("looping", looping);
    reader.field("duration", duration);
    reader.field("burstCount", burstCount);
    reader.field("rate", rate);
    reader.field("lifetime", lifetime);
    reader.field("lifetimeRandom", lifetimeRandom);
    reader.field("speed", speed);
    reader.field("speedRandom", speedRandom);
    reader.field("angle", angle);
    reader.field("spread", spread);
    reader.field("gravity", gravity);
    reader.field("startColor", startColor);
    reader.field("endColor", endColor);
    reader.field("startSize", startSize);
    reader.field("endSize", endSize);
    reader.field("maxParticles", maxParticles);
    reader.field("additive", additive);
    reader.enumField("shape", shape, {{"Square", Shape::Square}, {"Circle", Shape::Circle}, {"Soft", Shape::Soft}});
    readSorting(reader);
    if (lifetime <= 0.0f) reader.fail("lifetime", "must be positive");
    if (maxParticles < 0) reader.fail("maxParticles", "must not be negative");
    if (burstCount < 0) reader.fail("burstCount", "must not be negative");
}

void ParticleEmitter::onStart() {
    if (playOnStart) play();
}

// The base call takes the emitter off the drawing list; clearing the particles means enabling it
// again does not bring old ones back.
void ParticleEmitter::onDisable() {
    Drawable2D::onDisable();
    stop(true);
}

// Restarts the cycle with its burst but leaves living particles alone.
void ParticleEmitter::play() {
    emitting_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    emit(burstCount);
}

void ParticleEmitter::stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::emit(int count) {
    const Vec2 origin = entityPtr() ? entity().position() : Vec2{};
    // Particles beyond `maxParticles` are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin;
        // `spread` is the full cone in degrees: angle 90 with spread 30 gives directions from 75
        // to 105.
        const float direction = (angle + Random::range(-0.5f, 0.5f) * spread) * kDegToRad;
        const float s = speed + Random::range(-speedRandom, speedRandom);
        p.velocity = {std::cos(direction) * s, std::sin(direction) * s};
        // The floor keeps a large `lifetimeRandom` from producing a zero or negative lifetime, by
        // which `draw` divides.
        p.lifetime = std::max(0.01f, lifetime + Random::range(-lifetimeRandom, lifetimeRandom));
        particles_.push_back(p);
    }
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0.0f) return;
    for (auto& p : particles_) {
        // Velocity changes before position, so gravity already affects this step's movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Particles already out keep moving and ageing after emission has stopped.
    if (!emitting_) return;
    cycleTime_ += dt;
    float emitTime = dt;
    if (cycleTime_ >= duration) {
        // The positive duration check is needed because subtracting zero would never end the loop
        // below.
        if (looping && duration > 0.0f) {
            // Each new cycle starts with its burst.
            while (cycleTime_ >= duration) {
                cycleTime_ -= duration;
                emit(burstCount);
            }
        } else {
            // Only the part of the step inside the duration emits: with duration 2, a 0.5 step
            // from 1.8 to 2.3 leaves 0.2.
            emitTime -= cycleTime_ - duration;
            emitting_ = false;
        }
    }
    if (rate > 0.0f && emitTime > 0.0f) {
        // The fraction carries over, so low rates work at short steps: rate 10 at 0.016 s adds
        // 0.16 per step, and the seventh reaches 1.12, emitting one and keeping 0.12.
        rateCarry_ += rate * emitTime;
        const int whole = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(whole);
        emit(whole);
    }
}

void ParticleEmitter::onUpdate() { simulate(Time::deltaTime()); }

void ParticleEmitter::draw(DrawContext& context) {
    if (particles_.empty()) return;
    const Image& image = shape == Shape::Square ? *Image::whiteSquare()
                         : shape == Shape::Circle ? *Image::whiteCircle()
                                                  : *Image::radialGradient(0.0f);
    const BlendMode blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    for (const auto& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = mix(startColor, endColor, t);
        c.a *= opacity_;
        const float size = lerp(startSize, endSize, t);
        context.drawImageWorld(image, p.position, {size, size}, c, blend);
    }
}

}  // namespace engine
