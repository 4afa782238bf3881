#pragma once
#include <string>
#include <vector>

#include "tools/sfxgen/wav_file.h"

namespace sfxgen {

enum class ClipKind { Sfx, Music };

inline constexpr int kSfxSampleRate = 44100;
inline constexpr int kMusicSampleRate = 22050;

// A parameter file: <sources>/sfx/<Name>.txt for effects, <sources>/music/<Name>.txt for music.
struct ClipSource {
    std::string name;
    ClipKind kind = ClipKind::Sfx;
    std::string path;
};

struct GeneratedClip {
    std::string name;
    ClipKind kind = ClipKind::Sfx;
    bool loops = false;
    PcmClip pcm;
};

const char* kindName(ClipKind kind);

// Sorted by kind, then name. Throws SourceError for a folder that is missing or a
// file whose name does not fit its folder (effects are named Sfx..., music Bgm...).
std::vector<ClipSource> findClipSources(const std::string& sourceDir);

// Renders and masters one clip. Throws SourceError for bad parameters or a silent result.
GeneratedClip generateClip(const ClipSource& source);

// Renders all sources, several at a time; the result keeps the order of `sources`.
// The first failing source's error is rethrown.
std::vector<GeneratedClip> generateClips(const std::vector<ClipSource>& sources);

// Where a clip goes, relative to the audio output folder ("sfx/SfxClick.wav").
std::string clipRelativePath(const GeneratedClip& clip);

// The clip list the game reads: name, path (from the assets folder), kind, duration, loops (music).
std::string clipsJson(const std::vector<GeneratedClip>& clips);

// Writes every clip, clips.json, and removes .wav files no source produces any more.
void writeClips(const std::vector<GeneratedClip>& clips, const std::string& outDir);

}  // namespace sfxgen
