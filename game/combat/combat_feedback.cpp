/*
 * Passes combat sounds, effects and camera shakes to an installed sink, or to the game's own
 * managers when there is none, so a request reaches one of the two and not both.
 */
#include "game/combat/combat_feedback.h"

#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"
#include "game/player/virtual_camera_manager.h"

namespace {
// Not owned: a sink must be cleared with SetSink(nullptr) before it is destroyed, or the next
// request goes through a dead pointer.
ICombatFeedbackSink* sink = nullptr;
}  // namespace

void CombatFeedback::SetSink(ICombatFeedbackSink* newSink) { sink = newSink; }

void CombatFeedback::Play3DSfx(EnumSound sound, engine::Entity* target) {
    if (sink) {
        sink->Play3DSfx(sound, target);
        return;
    }
    SoundManager::Play3DSfx(sound, target);
}

void CombatFeedback::ShowEffect(EnumEffects effect, engine::Entity* target) {
    if (sink) {
        sink->ShowEffect(effect, target);
        return;
    }
    EffectsManager::ShowEffect(effect, target);
}

void CombatFeedback::Shake(float duration) {
    if (sink) {
        sink->Shake(duration);
        return;
    }
    VirtualCameraManager::Shake(duration);
}
