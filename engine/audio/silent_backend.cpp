/*
 * Keeps track of voices by game time alone and can render them to samples on request. Playing only
 * records path, start, duration and mix in a slot; whether the voice still sounds is worked out
 * from the clock when asked. mix() picks the voices that overlap a stretch of time, gets their
 * samples through a per-path cache, sums them and runs the sum through MixBus, gathering
 * statistics on the way. It sees only occupied slots, so a stretch must be mixed before its voices
 * are stopped or cleared by a later play().
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/mix_bus.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// The sound of `s` at `seconds` into it (linear between samples), channel `channel` (a mono
// sound serves both).
float SampleAt(const WavSamples& s, double seconds, int channel) {
    // Samples are interleaved, so a frame holds one per channel. The channel count must not be 0;
    // sound() hands out no such data.
    const std::size_t frames = s.samples.size() / static_cast<std::size_t>(s.channels);
    if (frames == 0) return 0.0f;
    const double position = seconds * s.sampleRate;
    const auto index = static_cast<std::size_t>(position);
    if (index >= frames) return 0.0f;
    // For a mono sound this is min(1, 0) = 0 on the right side, the same samples as on the left.
    const int c = std::min(channel, s.channels - 1);
    const auto at = [&](std::size_t frame) { return s.samples[frame * s.channels + static_cast<std::size_t>(c)]; };
    const float a = at(index);
    // The last frame has no successor and holds its own value. Elsewhere, position 10.25 between
    // 0.4 and 0.8 gives 0.5.
    const float b = index + 1 < frames ? at(index + 1) : a;
    return a + (b - a) * static_cast<float>(position - static_cast<double>(index));
}

}  // namespace

VoiceId SilentAudioBackend::play(const AudioClip& clip, bool loop, VoiceMix mix) {
    // Frees the slots of ended voices first, so the list grows only when more voices sound at once
    // than before.
    prune();
    auto slot = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0; });
    Voice& voice = slot != voices_.end() ? *slot : voices_.emplace_back();
    voice.id = ++lastId_;
    voice.path.assign(clip.path);
    voice.start = Time::time();
    voice.duration = static_cast<double>(clip.duration);
    voice.loop = loop;
    voice.mix = mix;
    return voice.id;
}

SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) {
    if (voice == 0) return nullptr;
    auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) const {
    // The search changes nothing and its result goes back as const, so casting const away here has
    // no effect on the object.
    return const_cast<SilentAudioBackend*>(this)->find(voice);
}

void SilentAudioBackend::setMix(VoiceId voice, VoiceMix mix) {
    if (Voice* v = find(voice)) v->mix = mix;
}

void SilentAudioBackend::stop(VoiceId voice) {
    // Clearing the id is enough to free the slot; the other fields stay until play() overwrites
    // them.
    if (Voice* v = find(voice)) v->id = 0;
}

bool SilentAudioBackend::isPlaying(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && playing(*v);
}

void SilentAudioBackend::stopAll() {
    for (Voice& v : voices_) v.id = 0;
}

// A one-shot of duration 0 is over at once, since 0 < 0 is false.
bool SilentAudioBackend::playing(const Voice& v) { return v.loop || Time::time() - v.start < v.duration; }

void SilentAudioBackend::prune() {
    for (Voice& v : voices_) {
        if (v.id != 0 && !playing(v)) v.id = 0;
    }
}

const WavSamples* SilentAudioBackend::sound(const std::string& path) {
    auto it = sounds_.find(path);
    if (it == sounds_.end()) {
        std::optional<WavSamples> read = readWavFileSamples(path);
        if (!read || read->channels <= 0 || read->sampleRate <= 0) {
            Log::warning("Audio: " + path + " cannot be mixed; it counts as silence");
            read = WavSamples{};
        }
        // A failed read is stored too, so the file is tried and reported once. The samples sit
        // behind their own pointer, which stays valid while mix() loads further files.
        it = sounds_.emplace(path, std::make_unique<WavSamples>(std::move(*read))).first;
    }
    return it->second->channels > 0 ? it->second.get() : nullptr;
}

SilentAudioBackend::MixStats SilentAudioBackend::mix(double from, double to, std::vector<std::int16_t>* out) {
    struct Playing {
        const Voice* voice;
        const WavSamples* sound;
        float left, right;  // raw levels, before the master level
    };
    std::vector<Playing> sounding;
    for (const Voice& v : voices_) {
        if (v.id == 0) continue;
        // Leaves out voices that start at or after the end of the stretch or finished by its
        // beginning. A looped voice has no end to test.
        if (v.start >= to || (!v.loop && v.start + v.duration <= from)) continue;
        const WavSamples* s = sound(v.path);
        if (!s) continue;
        float left = 0.0f, right = 0.0f;
        MixBus::PanGains(v.mix.pan, left, right);
        const float volume = std::clamp(v.mix.volume, 0.0f, 1.0f);
        // The master level is left out here, so one sum serves both the raw and the final figures.
        sounding.push_back({&v, s, left * volume, right * volume});
    }
    // Summed in the order the voices started, whichever slots they hold.
    std::sort(sounding.begin(), sounding.end(), [](const Playing& a, const Playing& b) { return a.voice->id < b.voice->id; });
    MixStats stats;
    // Half a second gives 22050 frames; a reversed range gives 0 and empty statistics.
    const auto frames = static_cast<std::size_t>(std::max(0.0, std::round((to - from) * MixBus::SampleRate)));
    if (out) out->reserve(out->size() + frames * 2);
    const float master = MixBus::VoiceGain(1.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        // Worked out from the index instead of added up, so rounding errors do not build over a
        // long stretch.
        const double t = from + static_cast<double>(i) / MixBus::SampleRate;
        float sum[2] = {0.0f, 0.0f};
        for (const Playing& p : sounding) {
            double into = t - p.voice->start;
            if (into < 0.0) continue;
            // Wraps into the current round: 5 s into a 2 s loop is 1 s. A duration of 0 would make
            // fmod give NaN, so it is left to the next check, which skips the voice.
            if (p.voice->loop && p.voice->duration > 0.0) into = std::fmod(into, p.voice->duration);
            if (into >= p.voice->duration) continue;
            sum[0] += SampleAt(*p.sound, into, 0) * p.left;
            sum[1] += SampleAt(*p.sound, into, 1) * p.right;
        }
        for (float raw : sum) {
            ++stats.samples;
            stats.rawPeak = std::max(stats.rawPeak, std::fabs(raw));
            if (std::fabs(raw) >= 1.0f) ++stats.rawClipped;
            // A raw sum of 1.5 counts as raw clipping but becomes 0.675 here, which is below the
            // knee and passes the limiter unchanged.
            const float mixed = raw * master;
            stats.peak = std::max(stats.peak, std::fabs(mixed));
            const float limited = MixBus::Limit(mixed);
            if (std::fabs(limited) >= 1.0f) ++stats.clipped;
            if (out) out->push_back(static_cast<std::int16_t>(std::lround(std::clamp(limited, -1.0f, 1.0f) * 32767.0f)));
        }
    }
    return stats;
}

std::unique_ptr<AudioBackend> makeSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace engine
