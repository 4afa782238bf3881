#include "game/app/sound_manager.h"

#include <string>

#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/app/game_resource_manager.h"
#include "game/app/feedback_sink.h"
#include "game/persistence/prefs_manager.h"
#include "game/app/stage_sound.h"

namespace {

struct State {
    engine::Ref<ISoundComponent> component;
    bool reportedMissing = false;
};
State& state() {
    static State s;
    return s;
}

ISoundComponent* player(const char* request) {
    if (ISoundComponent* component = state().component.get()) return component;
    if (!state().reportedMissing) {
        state().reportedMissing = true;
        engine::Log::warning(std::string("No sound player: ") + request + " and later sounds are dropped");
    }
    return nullptr;
}

void toggle(const char* key, void (ISoundComponent::*apply)(bool), const char* request) {
    const bool muted = !PrefsManager::LoadBool(key, false);
    PrefsManager::SaveBool(key, muted);
    if (ISoundComponent* component = player(request)) (component->*apply)(muted);
}

// The stage screens' sounds go through the same player as everything else.
class StageSoundToSoundManager : public IStageSoundSink {
public:
    void PlaySfx(EnumSound sound) override { SoundManager::PlaySfx(sound); }
    void PlayBgm(EnumSound sound, bool isLoop) override { SoundManager::PlayBgm(sound, isLoop); }
    void Play3DSfx(EnumSound sound, engine::Entity* target) override { SoundManager::Play3DSfx(sound, target); }
};
StageSoundToSoundManager stageSink;

}  // namespace

void SoundManager::SetSoundComponent(engine::Ref<ISoundComponent> component) {
    state().component = component;
    state().reportedMissing = false;
    if (component) StageSound::SetSink(&stageSink);
}

bool SoundManager::HasSoundComponent() { return static_cast<bool>(state().component); }

void SoundManager::PlaySfx(EnumSound sound) {
    if (IFeedbackSink* sink = FeedbackSink::Get()) return sink->PlaySfx(sound);
    ISoundComponent* component = player("PlaySfx");
    if (!component) return;
    const AudioClipRef clip = GameResourceManager::GetAudioClip(sound);
    if (clip) component->PlaySfx(clip);
}

void SoundManager::PlayBgm(EnumSound sound, bool isLoop) {
    if (IFeedbackSink* sink = FeedbackSink::Get()) return sink->PlayBgm(sound, isLoop);
    ISoundComponent* component = player("PlayBgm");
    if (!component) return;
    const AudioClipRef clip = GameResourceManager::GetAudioClip(sound);
    if (clip) component->PlayBgm(clip, isLoop);
}

void SoundManager::Play3DSfx(EnumSound sound, engine::Entity* target) {
    if (IFeedbackSink* sink = FeedbackSink::Get()) return sink->Play3DSfx(sound, target);
    ISoundComponent* component = player("Play3DSfx");
    if (!component) return;
    const AudioClipRef clip = GameResourceManager::GetAudioClip(sound);
    if (clip) component->Play3DSfx(clip, target);
}

void SoundManager::StopBgm() {
    if (IFeedbackSink* sink = FeedbackSink::Get()) return sink->StopBgm();
    if (ISoundComponent* component = player("StopBgm")) component->StopBgm();
}

bool SoundManager::IsBgmMuted() { return PrefsManager::LoadBool(ConstantsManager::IsBgmMuted, false); }
bool SoundManager::IsSfxMuted() { return PrefsManager::LoadBool(ConstantsManager::IsSfxMuted, false); }

void SoundManager::ToggleBgmMute() { toggle(ConstantsManager::IsBgmMuted, &ISoundComponent::SetBgmMute, "ToggleBgmMute"); }
void SoundManager::ToggleSfxMute() { toggle(ConstantsManager::IsSfxMuted, &ISoundComponent::SetSfxMute, "ToggleSfxMute"); }
