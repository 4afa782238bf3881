#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace engine {

// Plays clips at its entity. The main clip is started with play() (looped when `loop`);
// playOneShot() starts extra voices that overlap it and each other. A spatial source is
// attenuated and panned by its distance from the listener (Audio::setListenerPosition).
// Disabling the source stops everything it plays.
// Scene fields: "clip", "volume", "loop", "mute", "playOnEnable", "spatial",
// "minDistance", "maxDistance".
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnEnable = false;
    bool spatial = false;
    float minDistance = 1.0f;
    float maxDistance = 20.0f;

    void read(FieldReader& reader) override;
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;
    void onDestroy() override;

    // Changing the clip stops the main clip (one-shots play on).
    void setClip(const std::string& clipName);
    void setClip(std::shared_ptr<const AudioClip> clipData);
    const std::string& clipName() const { return clip; }

    void play();
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    void playOneShot(const std::shared_ptr<const AudioClip>& clipData, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void stop();
    // The main clip or any one-shot is still sounding (muted sounds count).
    bool isPlaying() const;

    void setVolume(float value);
    void setMute(bool value);
    void setLoop(bool value) { loop = value; }

    // What the backend is told for a voice of this source at volume scale `scale`.
    VoiceMix currentMix(float scale = 1.0f) const;

private:
    struct Voice {
        VoiceId id = 0;
        float scale = 1.0f;
        VoiceMix applied;
    };

    const AudioClip* mainClip();
    void refreshMixes();
    void pruneOneShots();

    std::shared_ptr<const AudioClip> clipData_;
    std::string clipDataName_;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
