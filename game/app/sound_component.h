#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/app/asset_ref.h"

namespace engine {
class AudioSource;
class Entity;
}  // namespace engine

// What SoundManager calls on the game's sound player.
class ISoundComponent {
public:
    virtual ~ISoundComponent() = default;
    virtual void PlaySfx(const AudioClipRef& clip) = 0;
    virtual void PlayBgm(const AudioClipRef& clip, bool isLoop) = 0;
    virtual void Play3DSfx(const AudioClipRef& clip, engine::Entity* target) = 0;
    virtual void SetBgmMute(bool isMuted) = 0;
    virtual void SetSfxMute(bool isMuted) = 0;
    virtual void StopBgm() = 0;
};

// The persistent sound player: one music channel, one effects channel for overlapping
// one-shots, and a pool of positional players (the children of `sfx3dHolder`, each with an
// audio source). The first one created serves for the whole run; copies in later scenes
// remove themselves.
// Scene fields name entities by path below this one (or from the scene root):
// "bgmPlayer", "sfxPlayer" (entities with an AudioSource), "sfx3dHolder".
class SoundComponent : public engine::Component, public ISoundComponent {
public:
    std::string bgmPlayer = "Bgm";
    std::string sfxPlayer = "Sfx";
    std::string sfx3dHolder = "Sfx3D";

    static SoundComponent* Instance();

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void PlaySfx(const AudioClipRef& clip) override;
    void PlayBgm(const AudioClipRef& clip, bool isLoop) override;
    void Play3DSfx(const AudioClipRef& clip, engine::Entity* target) override;
    // The effects switch silences the effects channel and every positional player alike.
    void SetBgmMute(bool isMuted) override;
    void SetSfxMute(bool isMuted) override;
    void StopBgm() override;

    engine::AudioSource* BgmSource() const { return _bgmPlayer.get(); }
    engine::AudioSource* SfxSource() const { return _sfxPlayer.get(); }
    engine::Entity* Sfx3DHolder() const { return _sfx3dHolder.get(); }

private:
    engine::Entity* resolve(const std::string& path) const;
    engine::AudioSource* sourceAt(const std::string& path, const char* field) const;
    void resolvePlayers();

    engine::Ref<engine::AudioSource> _bgmPlayer;
    engine::Ref<engine::AudioSource> _sfxPlayer;
    engine::Ref<engine::Entity> _sfx3dHolder;
    bool _isDuplicate = false;
};
