/*
 * Plays music, flat effects and positional effects through audio sources found in the scene, and
 * makes sure one instance serves the whole run. On creation the first instance finds its sources,
 * takes the instance slot and registers with SoundManager, which then forwards requests to it. On
 * start it applies the stored mute switches. A later copy marks itself as a duplicate and stays
 * out of all this.
 */
#include "game/app/sound_component.h"

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/sound_manager.h"

namespace {
engine::Ref<SoundComponent>& instanceSlot() {
    static engine::Ref<SoundComponent> instance;
    return instance;
}
}  // namespace

SoundComponent* SoundComponent::Instance() { return instanceSlot().get(); }

void SoundComponent::read(engine::FieldReader& reader) {
    reader.field("bgmPlayer", bgmPlayer);
    reader.field("sfxPlayer", sfxPlayer);
    reader.field("sfx3dHolder", sfx3dHolder);
}

void SoundComponent::onCreate() {
    entity().setPersistent(true);
    if (Instance() && Instance() != this) {
        // The flag makes onStart and onDestroy do nothing for this copy. It returns before
        // resolvePlayers, so its sources stay null and its play methods do nothing.
        _isDuplicate = true;
        engine::Runtime::current().destroy(&entity());
        return;
    }
    // The sources are looked up before registering, so SoundManager never gets a player that has
    // not yet searched for them.
    resolvePlayers();
    instanceSlot() = engine::Ref<SoundComponent>(this);
    SoundManager::SetSoundComponent(engine::Ref<ISoundComponent>(this));
}

void SoundComponent::onStart() {
    if (_isDuplicate) return;
    // A second try for anything not found at creation.
    if (!_bgmPlayer || !_sfxPlayer || !_sfx3dHolder) resolvePlayers();
    SetBgmMute(SoundManager::IsBgmMuted());
    SetSfxMute(SoundManager::IsSfxMuted());
}

void SoundComponent::onDestroy() {
    // Only the instance that holds the slot may empty it; otherwise a departing copy would unhook
    // the live player.
    if (_isDuplicate || !instanceSlot().refersTo(this)) return;
    instanceSlot().reset();
}

engine::Entity* SoundComponent::resolve(const std::string& path) const {
    return path.empty() ? &entity() : entity().findHereOrInScene(path);
}

engine::AudioSource* SoundComponent::sourceAt(const std::string& path, const char* field) const {
    engine::Entity* holder = resolve(path);
    engine::AudioSource* source = holder ? holder->getComponent<engine::AudioSource>() : nullptr;
    if (!source) engine::Log::error("Sound player " + entity().path() + ": " + field + " \"" + path + "\" has no AudioSource");
    return source;
}

void SoundComponent::resolvePlayers() {
    _bgmPlayer = sourceAt(bgmPlayer, "bgmPlayer");
    _sfxPlayer = sourceAt(sfxPlayer, "sfxPlayer");
    _sfx3dHolder = resolve(sfx3dHolder);
    if (!_sfx3dHolder) engine::Log::error("Sound player " + entity().path() + ": sfx3dHolder \"" + sfx3dHolder + "\" not found");
}

void SoundComponent::PlaySfx(const AudioClipRef& clip) {
    if (engine::AudioSource* sfx = _sfxPlayer.get()) sfx->playOneShot(clip.name);
}

void SoundComponent::PlayBgm(const AudioClipRef& clip, bool isLoop) {
    engine::AudioSource* bgm = _bgmPlayer.get();
    if (!bgm) return;
    // Asking for the track that is already playing lets it run on without a restart, with the loop
    // setting it has.
    if (bgm->clipName() == clip.name && bgm->isPlaying()) return;
    bgm->setClip(clip.name);
    bgm->setLoop(isLoop);
    bgm->play();
}

void SoundComponent::Play3DSfx(const AudioClipRef& clip, engine::Entity* target) {
    engine::Entity* holder = _sfx3dHolder.get();
    if (!holder) return;
    if (!target) {
        engine::Log::error("Positional sound " + clip.name + " asked for without a place to play it");
        return;
    }
    for (const auto& child : holder->children()) {
        auto* source = child->getComponent<engine::AudioSource>();
        // Takes the first child that is enabled and idle. With children A playing, B disabled and
        // C idle, C is used.
        if (!source || !source->isActiveAndEnabled() || source->isPlaying()) continue;
        // The position is copied once, so the sound stays where it began even if the target moves
        // on.
        child->setPosition(target->position());
        source->playOneShot(clip.name);
        return;
    }
}

void SoundComponent::SetBgmMute(bool isMuted) {
    if (engine::AudioSource* bgm = _bgmPlayer.get()) bgm->setMute(isMuted);
}

void SoundComponent::SetSfxMute(bool isMuted) {
    if (engine::AudioSource* sfx = _sfxPlayer.get()) sfx->setMute(isMuted);
    if (engine::Entity* holder = _sfx3dHolder.get()) {
        for (const auto& child : holder->children()) {
            if (auto* source = child->getComponent<engine::AudioSource>()) source->setMute(isMuted);
        }
    }
}

void SoundComponent::StopBgm() {
    if (engine::AudioSource* bgm = _bgmPlayer.get()) bgm->stop();
}
