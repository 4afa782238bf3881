/*
 * Turns a source's settings and lifecycle events into voices on the current audio backend. It
 * keeps one main voice and a list of one-shots, each stored as a backend id with the mix last sent
 * for it. Every late update first drops one-shots that have ended, then sends a new mix where
 * volume, mute or position has changed it. The public fields may be written directly: the clip
 * name is compared with the cached one at play(), and `loop` is read only there.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"

namespace engine {

void AudioSource::read(FieldReader& r) {
    r.field("clip", clip);
    r.field("volume", volume);
    r.field("loop", loop);
    r.field("mute", mute);
    r.field("playOnEnable", playOnEnable);
    r.field("spatial", spatial);
    r.field("minDistance", minDistance);
    r.field("maxDistance", maxDistance);
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

void AudioSource::onLateUpdate() {
    pruneOneShots();
    refreshMixes();
}

void AudioSource::setClip(const std::string& clipName) {
    // The same name is skipped only when its clip is at hand or the name is empty. A name not yet
    // found goes on and is looked up again at the next play().
    if (clipName == clip && (clipData_ || clipName.empty())) return;
    Audio::backend().stop(main_.id);
    main_ = Voice{};
    clip = clipName;
    clipData_.reset();
    clipDataName_.clear();
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clipData) {
    if (clipData && clipData == clipData_) return;
    Audio::backend().stop(main_.id);
    main_ = Voice{};
    clipData_ = std::move(clipData);
    clip = clipData_ ? clipData_->name : std::string();
    // Matching names keep mainClip() from looking the clip up, so a clip handed over directly is
    // used as it is.
    clipDataName_ = clip;
}

const AudioClip* AudioSource::mainClip() {
    // The field may have been changed directly since the clip was looked up.
    if (clipDataName_ != clip) {
        clipData_ = clip.empty() ? nullptr : Audio::clip(clip);
        // Stored even when the lookup gave nothing, so a missing clip is not looked up again until
        // the name changes.
        clipDataName_ = clip;
    }
    return clipData_.get();
}

void AudioSource::play() {
    // Stopping comes before the checks, so the old main voice ends even if the source is disabled
    // or has no clip.
    Audio::backend().stop(main_.id);
    main_ = Voice{};
    if (!isActiveAndEnabled()) return;
    const AudioClip* c = mainClip();
    if (!c) return;
    // Recorded before the start, so the next refresh sends nothing unless the mix has changed
    // since.
    main_.applied = currentMix();
    main_.id = Audio::play(*c, loop, main_.applied);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    playOneShot(Audio::clip(clipName), volumeScale);
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clipData, float volumeScale) {
    if (!clipData || !isActiveAndEnabled()) return;
    pruneOneShots();
    Voice v;
    // A negative scale becomes 0. One above 1 is kept, and currentMix() clamps the product: volume
    // 0.5 at scale 3 gives 1.5, played as 1.
    v.scale = std::max(0.0f, volumeScale);
    v.applied = currentMix(v.scale);
    v.id = Audio::play(*clipData, false, v.applied);
    if (v.id) oneShots_.push_back(v);
}

void AudioSource::stop() {
    AudioBackend& b = Audio::backend();
    b.stop(main_.id);
    main_ = Voice{};
    for (const Voice& v : oneShots_) b.stop(v.id);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    const AudioBackend& b = Audio::backend();
    if (b.isPlaying(main_.id)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return b.isPlaying(v.id); });
}

void AudioSource::setVolume(float value) {
    volume = value;
    refreshMixes();
}

void AudioSource::setMute(bool value) {
    mute = value;
    refreshMixes();
}

VoiceMix AudioSource::currentMix(float scale) const {
    const float level = mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
    // With no entity there is no position to measure from, so the sound is centred at its plain
    // level.
    if (!spatial || !entityPtr()) return VoiceMix{level, 0.0f};
    return Audio::spatialMix(entity().position(), level, minDistance, maxDistance);
}

void AudioSource::refreshMixes() {
    AudioBackend& b = Audio::backend();
    auto refresh = [&](Voice& v) {
        if (!v.id) return;
        const VoiceMix mix = currentMix(v.scale);
        if (mix == v.applied) return;
        v.applied = mix;
        b.setMix(v.id, mix);
    };
    refresh(main_);
    for (Voice& v : oneShots_) refresh(v);
}

void AudioSource::pruneOneShots() {
    const AudioBackend& b = Audio::backend();
    std::erase_if(oneShots_, [&](const Voice& v) { return !b.isPlaying(v.id); });
}

}  // namespace engine
