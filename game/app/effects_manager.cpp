/*
 * Hands each effect or shake request to the first taker it finds: the feedback sink, then the
 * registered component or camera shake, and otherwise drops it. The static methods share one State
 * object. Nothing is queued, so a request made before registration is lost.
 */
#include "game/app/effects_manager.h"

#include <string>

#include "engine/platform/log.h"
#include "game/app/feedback_sink.h"

namespace {
struct State {
    engine::Ref<IEffectsComponent> component;
    bool reportedMissing = false;
    ICameraShake* shake = nullptr;
    bool reportedNoShake = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void EffectsManager::SetEffectComponent(engine::Ref<IEffectsComponent> component) {
    state().component = component;
    // Every registration, even of an empty Ref, lets the next dropped effect be reported again.
    state().reportedMissing = false;
}

bool EffectsManager::HasEffectComponent() { return static_cast<bool>(state().component); }

void EffectsManager::ShowEffect(EnumEffects effect, engine::Entity* target) {
    // The sink is asked first, so effects it takes never use up the one warning.
    if (IFeedbackSink* sink = FeedbackSink::Get()) return sink->ShowEffect(effect, target);
    if (IEffectsComponent* component = state().component.get()) {
        component->ShowEffect(effect, target);
        return;
    }
    if (!state().reportedMissing) {
        state().reportedMissing = true;
        engine::Log::warning("No effects component in this scene: effect " + std::to_string(static_cast<int>(effect)) +
                             " and later effects are dropped");
    }
}

void EffectsManager::SetCameraShake(ICameraShake* shake) {
    // Null is accepted and makes later shakes drop.
    state().shake = shake;
    state().reportedNoShake = false;
}

void EffectsManager::Shake(float duration) {
    if (IFeedbackSink* sink = FeedbackSink::Get()) return sink->Shake(duration);
    if (ICameraShake* shake = state().shake) {
        shake->Shake(duration);
        return;
    }
    if (!state().reportedNoShake) {
        state().reportedNoShake = true;
        engine::Log::warning("No camera to shake: this and later shakes are dropped");
    }
}
