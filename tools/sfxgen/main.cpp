// Builds every sound clip of the game from the parameter files in assets/audio.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sfxgen/clip_analysis.h"
#include "tools/sfxgen/clip_catalogue.h"
#include "tools/sfxgen/clip_picture.h"

// Takes one run from the command line to finished files: find the sources, synthesise all clips in
// memory, write them, then optionally measure and draw them. The exit code is 0 on success and 1
// when an exception is caught.
int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sound effects and music"};
    std::string sources;
    std::string out;
    std::string pictures;
    bool report = false;
    app.add_option("--sources", sources, "folder with sfx/ and music/ parameter files")->required();
    app.add_option("--out", out, "folder that receives sfx/, music/ and clips.json")->required();
    app.add_option("--pictures", pictures, "also write a waveform and spectrogram PNG per clip here");
    app.add_flag("--report", report, "print the measured character of every clip");
    // On bad arguments or --help this macro prints the message and returns from main, so nothing
    // below runs with a required folder missing.
    CLI11_PARSE(app, argc, argv);

    try {
        const auto started = std::chrono::steady_clock::now();
        // Generation finishes before writeClips is called, so a mistake in one source file throws
        // before any clip reaches the output folder.
        const auto clips = sfxgen::generateClips(sfxgen::findClipSources(sources));
        sfxgen::writeClips(clips, out);
        // Covers finding, synthesis and writing; the report and the pictures come later and are
        // not counted.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        if (report) {
            std::printf("%-26s %-5s %7s %7s %7s %6s %7s %8s %8s %8s %6s %7s\n", "clip", "kind", "seconds", "peakdB",
                        "rmsdB", "attack", "enddB", "zcr/s", "early", "late", "tonal", "seam");
            for (const auto& clip : clips) {
                const auto s = sfxgen::analyseClip(clip.pcm);
                std::printf("%-26s %-5s %7.3f %7.2f %7.2f %6.3f %7.1f %8.0f %8.0f %8.0f %6.2f %7.4f\n", clip.name.c_str(),
                            sfxgen::kindName(clip.kind), s.durationSeconds, s.peakDb, s.rmsDb, s.attackSeconds,
                            s.endLevelDb, s.crossingsPerSecond, s.earlyCrossingsPerSecond, s.lateCrossingsPerSecond,
                            s.tonality, s.seamJump);
            }
        }
        if (!pictures.empty()) {
            std::filesystem::create_directories(pictures);
            for (const auto& clip : clips)
                sfxgen::writeClipPicture(clip.pcm, (std::filesystem::path(pictures) / (clip.name + ".png")).string());
        }
        // Pushes the buffered table out first, so the summary on stderr follows it when both
        // streams share a terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "sfxgen: %zu clips in %.2f s\n", clips.size(), seconds);
    } catch (const std::exception& error) {
        // A SourceError arrives here too, as it derives from std::runtime_error, and its text
        // already names the file and line.
        std::fprintf(stderr, "sfxgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
