/*
 * Forwards each sound, effect and shake request to one destination: the sink if one is set,
 * otherwise the game's own manager, never both.
 */
#include "game/enemies/enemy_feedback.h"

#include "game/app/effects_manager.h"
#include "game/app/sound_manager.h"
#include "game/player/virtual_camera_manager.h"

namespace {
// Shared by the whole program and not owned, so whoever sets a sink must clear it before
// destroying it.
IEnemyFeedbackSink* sink = nullptr;
}  // namespace

void EnemyFeedback::SetSink(IEnemyFeedbackSink* newSink) { sink = newSink; }

void EnemyFeedback::Play3DSfx(EnumSound sound, engine::Entity* target) {
    if (sink) {
        sink->Play3DSfx(sound, target);
        return;
    }
    SoundManager::Play3DSfx(sound, target);
}

void EnemyFeedback::ShowEffect(EnumEffects effect, engine::Entity* target) {
    if (sink) {
        sink->ShowEffect(effect, target);
        return;
    }
    EffectsManager::ShowEffect(effect, target);
}

void EnemyFeedback::Shake(float duration) {
    if (sink) {
        sink->Shake(duration);
        return;
    }
    VirtualCameraManager::Shake(duration);
}
