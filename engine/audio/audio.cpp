/*
 * Finds clips by name, prepares them for the current backend and plays them, with one music track
 * kept apart from other voices. clip() looks in its cache, then resolves the name through the
 * catalogue or the asset folders; play() makes sure the current backend has prepared the clip
 * before it starts a voice. Everything hangs on one static State, whose generation number rises
 * with each backend change so that clips are prepared again. The music functions keep the volume
 * and mute wishes there and send the resulting mix to the music voice.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/bounded_json.h"
#include "engine/audio/wav_info.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/scene/template_library.h"

namespace engine {
namespace {
constexpr std::size_t kMaxCatalogueBytes = 4u << 20;

struct CatalogueEntry {
    std::string path;  // below the assets
    // Negative means unknown; clip() then reads the length from the WAVE header.
    float duration = -1.0f;
};

struct Music {
    std::shared_ptr<const AudioClip> clip;
    std::string name;
    VoiceId voice = 0;
    float volume = 1.0f;
    bool muted = false;
};

struct State {
    std::unique_ptr<AudioBackend> backend;
    unsigned generation = 1;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    bool catalogueRead = false;
    std::map<std::string, CatalogueEntry> catalogue;
    Vec2 listener;
    Music music;
};
State& state() {
    static State s;
    return s;
}

void readCatalogue() {
    State& s = state();
    if (s.catalogueRead) return;
    // Set before reading, so a missing or broken catalogue is tried once, not at each lookup,
    // until clearClips() resets it.
    s.catalogueRead = true;
    const std::string file = Paths::asset("audio/clips.json");
    if (!std::filesystem::exists(file)) return;
    std::string text, error;
    try {
        if (!readWholeFile(file, text, kMaxCatalogueBytes, &error)) throw std::runtime_error(error);
        const auto data = parseJsonBoundedOrThrow(text);
        for (const auto& c : data.at("clips")) {
            CatalogueEntry entry;
            entry.path = c.at("path").get<std::string>();
            entry.duration = c.value("duration", -1.0f);
            if (!TemplateLibrary::isSafeName(entry.path)) {
                Log::warning("audio/clips.json: clip path '" + entry.path + "' is not allowed");
                continue;
            }
            s.catalogue[c.at("name").get<std::string>()] = entry;
        }
    } catch (const std::exception& e) {
        // Entries stored before the failure stay usable; names after it fall back to the folder
        // search in resolve().
        Log::error("audio/clips.json cannot be read: " + std::string(e.what()));
    }
}

// The file a clip name stands for, or "" when there is none.
std::string resolve(const std::string& nameOrPath, float& duration) {
    readCatalogue();
    if (auto it = state().catalogue.find(nameOrPath); it != state().catalogue.end()) {
        duration = it->second.duration;
        return Paths::asset(it->second.path);
    }
    // An absolute path is used as it stands, outside the assets and the name check below.
    if (!nameOrPath.empty() && nameOrPath.front() == '/') return std::filesystem::exists(nameOrPath) ? nameOrPath : "";
    if (!TemplateLibrary::isSafeName(nameOrPath)) return "";
    // First match wins: "jump" is tried as jump, then audio/sfx/jump.wav, then
    // audio/music/jump.wav, all below the assets.
    for (const std::string& candidate : {nameOrPath, "audio/sfx/" + nameOrPath + ".wav", "audio/music/" + nameOrPath + ".wav"}) {
        const std::string full = Paths::asset(candidate);
        if (std::filesystem::is_regular_file(full)) return full;
    }
    return "";
}

void ensurePrepared(const AudioClip& clip) {
    State& s = state();
    if (clip.preparedFor == s.generation) return;
    // Marked before prepare() runs, so a clip is prepared at most once per backend. The reset also
    // covers clips that callers still hold after clearClips(), which setBackend() no longer finds
    // in its cache.
    clip.preparedFor = s.generation;
    clip.data.reset();
    s.backend->prepare(clip);
}

VoiceMix musicMix() {
    const Music& m = state().music;
    // Muting only zeroes the mix. m.volume keeps the wished level, so the track runs on silently
    // and returns at the same volume.
    return VoiceMix{m.muted ? 0.0f : m.volume, 0.0f};
}
}  // namespace

void Audio::init(bool headless) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const bool dummy = driver && std::string(driver) == "dummy";
    if (headless || dummy) {
        setBackend(makeSilentAudioBackend());
        Log::info("Audio: silent");
        return;
    }
    std::string error;
    auto device = makeMixerAudioBackend(&error);
    if (!device) {
        Log::warning("Audio: no sound device (" + error + "); playing silently");
        setBackend(makeSilentAudioBackend());
        return;
    }
    setBackend(std::move(device));
    Log::info("Audio: SDL_mixer");
}

void Audio::shutdown() { setBackend(nullptr); }

AudioBackend& Audio::backend() {
    State& s = state();
    // A call before init() or after shutdown() gets a silent backend, so callers never meet a null
    // one.
    if (!s.backend) s.backend = makeSilentAudioBackend();
    return *s.backend;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    State& s = state();
    // The old backend's voices end before the sample data they may be playing is released below.
    if (s.backend) s.backend->stopAll();
    // A voice id belongs to the backend that gave it out and means nothing to the next one.
    s.music.voice = 0;
    // Clips are decoded again by the backend that plays them next.
    for (auto& [name, clip] : s.clips) {
        if (clip) clip->data.reset();
    }
    s.backend = std::move(backend);
    ++s.generation;
}

std::shared_ptr<const AudioClip> Audio::clip(const std::string& nameOrPath) {
    State& s = state();
    // Null entries count as found, so a name that failed before returns null here without another
    // search.
    if (auto it = s.clips.find(nameOrPath); it != s.clips.end()) return it->second;
    float duration = -1.0f;
    const std::string file = resolve(nameOrPath, duration);
    std::shared_ptr<AudioClip> made;
    if (file.empty()) {
        Log::error("Audio clip '" + nameOrPath + "' not found");
    } else {
        // A length from the catalogue saves opening the file; the header is read only when none
        // was given.
        if (duration < 0.0f) {
            if (auto info = readWavFileInfo(file)) duration = info->duration;
        }
        if (duration < 0.0f) {
            Log::error("Audio clip '" + nameOrPath + "' is not a readable WAVE file: " + file);
        } else {
            made = std::make_shared<AudioClip>();
            made->name = nameOrPath;
            made->path = file;
            made->duration = duration;
        }
    }
    s.clips[nameOrPath] = made;  // a missing clip is reported once
    return made;
}

void Audio::clearClips() {
    State& s = state();
    s.clips.clear();
    s.catalogue.clear();
    s.catalogueRead = false;
}

VoiceId Audio::play(const AudioClip& clip, bool loop, VoiceMix mix) {
    // Must come before ensurePrepared(), which uses s.backend directly and relies on this call to
    // have filled it.
    AudioBackend& b = backend();
    ensurePrepared(clip);
    return b.play(clip, loop, mix);
}

void Audio::setListenerPosition(Vec2 position) { state().listener = position; }
Vec2 Audio::listenerPosition() { return state().listener; }

// Volume falls in a straight line between the two distances. With min 2, max 10 and a source 4 to
// the right, the gain is 1 - 2/8 = 0.75 and the pan 4/10 = 0.4; a volume of 0.8 becomes 0.6.
VoiceMix Audio::spatialMix(Vec2 source, float volume, float minDistance, float maxDistance) {
    const Vec2 offset = source - state().listener;
    const float d = offset.length();
    const float lo = std::max(0.0f, minDistance);
    // A maximum below the minimum is raised to it, which leaves a hard edge instead of a fade.
    const float hi = std::max(lo, maxDistance);
    float gain = 1.0f;
    if (d >= hi) {
        // Only when both distances are equal can d reach hi without passing lo; a source exactly
        // on that edge keeps full volume. Testing hi first also keeps the division below from
        // having a zero divisor.
        gain = d > lo ? 0.0f : 1.0f;
    } else if (d > lo) {
        gain = 1.0f - (d - lo) / (hi - lo);
    }
    const float pan = hi > 0.0f ? std::clamp(offset.x / hi, -1.0f, 1.0f) : 0.0f;
    return VoiceMix{std::clamp(volume, 0.0f, 1.0f) * gain, pan};
}

void Audio::playMusic(const std::string& clipName, float volume) {
    Music& m = state().music;
    m.volume = std::clamp(volume, 0.0f, 1.0f);
    // Asking for the track that is already playing changes its volume without restarting it.
    if (m.name == clipName && backend().isPlaying(m.voice)) {
        backend().setMix(m.voice, musicMix());
        return;
    }
    stopMusic();
    // Stored even if the clip turns out to be missing, so musicClipName() gives the name last
    // asked for, not proof of sound.
    m.name = clipName;
    m.clip = clip(clipName);
    if (m.clip) m.voice = play(*m.clip, true, musicMix());
}

void Audio::stopMusic() {
    Music& m = state().music;
    if (m.voice) backend().stop(m.voice);
    m.voice = 0;
    m.clip.reset();
    m.name.clear();
}

bool Audio::isMusicPlaying() { return backend().isPlaying(state().music.voice); }
const std::string& Audio::musicClipName() { return state().music.name; }

void Audio::setMusicVolume(float volume) {
    state().music.volume = std::clamp(volume, 0.0f, 1.0f);
    backend().setMix(state().music.voice, musicMix());
}

void Audio::setMusicMuted(bool muted) {
    // The flag outlives the track: music started while muted begins at volume 0 and is heard once
    // unmuted.
    state().music.muted = muted;
    backend().setMix(state().music.voice, musicMix());
}

bool Audio::musicMuted() { return state().music.muted; }

}  // namespace engine
