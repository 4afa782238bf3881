/*
 * Passes the sounds, blood splat and camera shake of health events to an installed sink, or to the
 * game's own managers when there is none.
 */
#include "game/combat/health_feedback.h"

#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"
#include "game/player/virtual_camera_manager.h"

namespace {
// Not owned, so it must stay alive until SetSink replaces or clears it.
IHealthFeedbackSink* sink = nullptr;
}  // namespace

void HealthFeedback::SetSink(IHealthFeedbackSink* newSink) { sink = newSink; }

void HealthFeedback::PlaySfx(EnumSound sound) {
    if (sink) {
        sink->PlaySfx(sound);
        return;
    }
    SoundManager::PlaySfx(sound);
}

void HealthFeedback::Play3DSfx(EnumSound sound, engine::Entity* target) {
    if (sink) {
        sink->Play3DSfx(sound, target);
        return;
    }
    SoundManager::Play3DSfx(sound, target);
}

void HealthFeedback::ShowBloodSplat(engine::Entity* target) {
    if (sink) {
        sink->ShowBloodSplat(target);
        return;
    }
    // The effect kind is fixed here; a sink learns it from the method called.
    EffectsManager::ShowEffect(EnumEffects::BloodSplat, target);
}

void HealthFeedback::Shake(float duration) {
    if (sink) {
        sink->Shake(duration);
        return;
    }
    VirtualCameraManager::Shake(duration);
}
