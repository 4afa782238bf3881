/*
 * Turns a folder tree of parameter files into mastered WAV clips and a JSON list of them. Sources
 * are found and sorted first, then rendered by a small pool of threads into slots that match the
 * source order, and finally written out. The output folders are swept after writing, so they end
 * up mirroring the given clips. Source problems surface as exceptions, and those raised in worker
 * threads are carried back to the caller.
 */
#include "tools/sfxgen/clip_catalogue.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tools/sfxgen/mastering.h"
#include "tools/sfxgen/param_file.h"
#include "tools/sfxgen/sfx_patch.h"
#include "tools/sfxgen/sfx_renderer.h"
#include "tools/sfxgen/song.h"
#include "tools/sfxgen/song_renderer.h"

namespace fs = std::filesystem;

namespace sfxgen {
namespace {

struct KindFolder {
    ClipKind kind;
    const char* folder;
    const char* prefix;
};

// The order here is the order of the kinds in the source list, and both reading and writing walk
// this table.
constexpr KindFolder kFolders[] = {{ClipKind::Sfx, "sfx", "Sfx"}, {ClipKind::Music, "music", "Bgm"}};

// Requires the prefix, then a capital letter, then ASCII letters and digits: with "Sfx", SfxClick
// passes while Sfx, Sfxclick and Sfx_Click fail.
bool isClipName(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name[prefix.size()] < 'A' || name[prefix.size()] > 'Z' ) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Rounds down: 0.005 s at 44100 Hz is 220 samples.
std::size_t samplesOf(double seconds, int rate) { return static_cast<std::size_t>(seconds * rate); }

}  // namespace

// These names must equal the folder names in kFolders, because clipRelativePath builds paths from
// them while writeClips creates and sweeps the folders of the table.
const char* kindName(ClipKind kind) { return kind == ClipKind::Music ? "music" : "sfx"; }

std::vector<ClipSource> findClipSources(const std::string& sourceDir) {
    std::vector<ClipSource> sources;
    for (const auto& folder : kFolders) {
        const fs::path dir = fs::path(sourceDir) / folder.folder;
        if (!fs::is_directory(dir)) throw SourceError(dir.string() + ": no such folder");
        std::vector<ClipSource> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
            const std::string name = entry.path().stem().string();
            if (!isClipName(name, folder.prefix))
                throw SourceError(entry.path().string() + ": clips in " + folder.folder + "/ are named " +
                                  folder.prefix + "Something");
            found.push_back({name, folder.kind, entry.path().string()});
        }
        // Directory iteration has no defined order, so sorting keeps the output the same from run
        // to run. Sorting each folder by itself leaves the kinds in table order.
        std::sort(found.begin(), found.end(), [](const ClipSource& a, const ClipSource& b) { return a.name < b.name; });
        sources.insert(sources.end(), found.begin(), found.end());
    }
    return sources;
}

GeneratedClip generateClip(const ClipSource& source) {
    const ParamFile file = readParamFile(source.path);
    GeneratedClip clip;
    clip.name = source.name;
    clip.kind = source.kind;
    std::vector<float> samples;
    int rate = 0;
    bool audible = false;
    if (source.kind == ClipKind::Sfx) {
        rate = kSfxSampleRate;
        const SfxPatch patch = parseSfxPatch(file);
        samples = renderSfx(patch, rate);
        // The offset goes first because removing it changes the peak that is normalised next. The
        // trim threshold is a fixed level, so it follows the normalisation, and the fades come
        // last so that they shape the final end.
        removeDc(samples, false);
        audible = normalisePeak(samples, patch.peakDb);
        trimSilentEnd(samples, 0.0005f, 0);
        fadeEdges(samples, samplesOf(0.0005, rate), samplesOf(0.005, rate));
    } else {
        rate = kMusicSampleRate;
        const Song song = parseSong(file);
        clip.loops = song.loop;
        samples = renderSong(song, rate);
        removeDc(samples, song.loop);
        audible = normalisePeak(samples, song.peakDb);
        // A looping song keeps its full length and its edges, since a cut or fade at the end would
        // be heard at each repeat.
        if (!song.loop) {
            trimSilentEnd(samples, 0.0003f, 0);
            fadeEdges(samples, 0, samplesOf(0.02, rate));
        }
    }
    if (!audible) throw SourceError(source.path + ": the clip is silent");
    clip.pcm = toPcm(samples, rate);
    return clip;
}

std::vector<GeneratedClip> generateClips(const std::vector<ClipSource>& sources) {
    // Sized up front and not resized while the threads run, so each worker can write its own
    // elements without a lock.
    std::vector<GeneratedClip> clips(sources.size());
    std::vector<std::exception_ptr> errors(sources.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker, and a worker that finishes
        // early simply takes the next one.
        for (std::size_t i = next++; i < sources.size(); i = next++) {
            try {
                clips[i] = generateClip(sources[i]);
            } catch (...) {
                // An exception that left a thread's function would end the program, so it is
                // stored by index and the remaining clips are still rendered.
                errors[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, and the clamp turns that into
    // one worker.
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works as well.
    for (std::size_t w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    for (auto& thread : threads) thread.join();
    // Scanned in source order after all threads have joined, so the error that is reported does
    // not depend on timing.
    for (const auto& error : errors)
        if (error) std::rethrow_exception(error);
    return clips;
}

std::string clipRelativePath(const GeneratedClip& clip) {
    return std::string(kindName(clip.kind)) + "/" + clip.name + ".wav";
}

std::string clipsJson(const std::vector<GeneratedClip>& clips) {
    // ordered_json keeps keys in the order of insertion, which gives the file a stable layout.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& clip : clips) {
        nlohmann::ordered_json entry;
        entry["name"] = clip.name;
        entry["path"] = "audio/" + clipRelativePath(clip);
        entry["kind"] = kindName(clip.kind);
        entry["duration"] = clip.pcm.durationSeconds();
        entry["sampleRate"] = clip.pcm.sampleRate;
        if (clip.kind == ClipKind::Music) entry["loops"] = clip.loops;
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json root;
    root["clips"] = std::move(list);
    return root.dump(2) + "\n";
}

void writeClips(const std::vector<GeneratedClip>& clips, const std::string& outDir) {
    std::set<fs::path> written;
    for (const auto& folder : kFolders) fs::create_directories(fs::path(outDir) / folder.folder);
    for (const auto& clip : clips) {
        const fs::path path = fs::path(outDir) / clipRelativePath(clip);
        writeFileBytes(path.string(), encodeWav(clip.pcm));
        written.insert(path);
    }
    for (const auto& folder : kFolders) {
        for (const auto& entry : fs::directory_iterator(fs::path(outDir) / folder.folder)) {
            // The iterator yields paths below the same folder path that was used for writing, so
            // they compare equal to the entries in written. Other file types are left alone.
            if (entry.path().extension() == ".wav" && !written.count(entry.path())) fs::remove(entry.path());
        }
    }
    std::ofstream json(fs::path(outDir) / "clips.json", std::ios::trunc);
    json << clipsJson(clips);
    // A failed open is noticed here too, since a stream in a failed state ignores what is written
    // to it.
    if (!json) throw std::runtime_error(outDir + "/clips.json: cannot write");
}

}  // namespace sfxgen
