/*
 * Turns sound identifiers into clips and hands them to the registered player, and keeps the two
 * mute switches in the preferences. Each play or stop request first looks for a feedback sink,
 * then for a live player; play requests then also need a clip from the resource registry. The mute
 * toggles skip the sink and work on the preferences and the player.
 */
#include "game/app/sound_manager.h"

#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/app/feedback_sink.h"
#include "game/app/game_resource_manager.h"
#include "game/persistence/prefs_manager.h"

namespace {

struct State {
    engine::Ref<ISoundComponent> component;
    bool reportedMissing = false;
};
State& state() {
    static State s;
    return s;
}

// `sound` names the sound asked for in the report, when there is one.
ISoundComponent* player(const char* request, std::string_view sound = {}) {
    // The component is held by Ref and read afresh on each request, so a player that has gone away
    // counts as missing.
    if (ISoundComponent* component = state().component.get()) return component;
    if (!state().reportedMissing) {
        // Set before reporting so that a scene without a player logs one line, such as "No sound
        // player: StopBgm and later sounds are dropped", and not one per sound.
        state().reportedMissing = true;
        std::string asked = request;
        if (!sound.empty()) asked += " " + std::string(sound);
        engine::Log::warning("No sound player: " + asked + " and later sounds are dropped");
    }
    return nullptr;
}

void toggle(const char* key, void (ISoundComponent::*apply)(bool), const char* request) {
    // A switch that was never stored counts as not muted, so the first toggle gives !false = true
    // and mutes.
    const bool muted = !PrefsManager::LoadBool(key, false);
    // Saved before the player is looked up, so the choice holds even with no player;
    // SoundComponent reads it back in onStart.
    PrefsManager::SaveBool(key, muted);
    if (ISoundComponent* component = player(request)) (component->*apply)(muted);
}

}  // namespace

void SoundManager::SetSoundComponent(engine::Ref<ISoundComponent> component) {
    state().component = component;
    // Allows a new report if this player is lost later.
    state().reportedMissing = false;
}

bool SoundManager::HasSoundComponent() { return static_cast<bool>(state().component); }

void SoundManager::PlaySfx(EnumSound sound) {
    if (IFeedbackSink* sink = FeedbackSink::Get()) return sink->PlaySfx(sound);
    ISoundComponent* component = player("PlaySfx", EnumSoundName(sound));
    if (!component) return;
    const AudioClipRef& clip = GameResourceManager::GetAudioClip(sound);
    // An identifier without a clip is skipped silently.
    if (clip) component->PlaySfx(clip);
}

void SoundManager::PlayBgm(EnumSound sound, bool isLoop) {
    if (IFeedbackSink* sink = FeedbackSink::Get()) return sink->PlayBgm(sound, isLoop);
    ISoundComponent* component = player("PlayBgm", EnumSoundName(sound));
    if (!component) return;
    const AudioClipRef& clip = GameResourceManager::GetAudioClip(sound);
    if (clip) component->PlayBgm(clip, isLoop);
}

void SoundManager::Play3DSfx(EnumSound sound, engine::Entity* target) {
    if (IFeedbackSink* sink = FeedbackSink::Get()) return sink->Play3DSfx(sound, target);
    ISoundComponent* component = player("Play3DSfx", EnumSoundName(sound));
    if (!component) return;
    const AudioClipRef& clip = GameResourceManager::GetAudioClip(sound);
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
