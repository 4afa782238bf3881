#include "game/app/boot/command_line.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <limits>
#include <system_error>

#include "game/app/game_manager.h"
#include "game/player/input_recording.h"

namespace fs = std::filesystem;

namespace {

// A file the run writes when it ends: refused now rather than after the run.
const CLI::Validator WritableFile(
    [](const std::string& path) -> std::string {
        std::error_code ec;
        if (path.empty()) return "no file name given";
        const fs::file_status status = fs::status(path, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) return path + " exists and is not a regular file";
        fs::path folder = fs::path(path).parent_path();
        if (folder.empty()) folder = ".";
        if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
        // The file is written through a new file beside it: try making one (and take it away).
        std::string probe = (folder / ".quillfire-write-XXXXXX").string();
        const int fd = ::mkstemp(probe.data());
        if (fd < 0) return "the folder " + folder.string() + " cannot be written: " + std::strerror(errno);
        ::close(fd);
        ::unlink(probe.c_str());
        return "";
    },
    "FILE");

// A recording that can be played back: read and checked whole, end line included.
const CLI::Validator PlayableRecording(
    [](const std::string& path) -> std::string {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) return path + " is not a file";
        try {
            const InputRecordingModel recording = InputRecordingModel::Load(path);
            if (recording.world > GameManager::WorldCount || recording.stage > GameManager::StagesPerWorld) {
                return path + ": stage " + std::to_string(recording.world) + "-" + std::to_string(recording.stage) +
                       " does not exist";
            }
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    },
    "FILE");

}  // namespace

void AddRunOptions(CLI::App& cli, GameCommandLine& options) {
    cli.add_flag("--headless", options.app.headless, "Run without a window or audio, frames as fast as possible");
    cli.add_option("--frames", options.app.frames, "Stop after this many frames")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    cli.add_option("--seed", options.app.seed, "Seed of the random source");
    cli.add_option("--scene", options.app.scene, "Scene to start in");
    cli.add_option("--data-dir", options.app.dataDir, "Directory for the save and the installed database");
    cli.add_option("--config-dir", options.app.configDir, "Directory for the device preferences");
    cli.add_option("--assets-dir", options.app.assetsDir, "Directory of the packaged assets");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG file (also headless)")
        ->check(WritableFile);
    cli.add_option("--world", options.world, "Start straight in a stage of this world (with --stage)")
        ->check(CLI::Range(1, GameManager::WorldCount));
    cli.add_option("--stage", options.stage, "Start straight in this stage (with --world)")
        ->check(CLI::Range(1, GameManager::StagesPerWorld));
    cli.add_option("--record", options.record, "Record the commands of the run into this file")->check(WritableFile);
    cli.add_option("--replay", options.replay, "Replay a recorded run instead of reading the devices")
        ->check(PlayableRecording);
    cli.add_flag("--autoplay", options.autoplay,
                 "The autopilot plays the stage (1-1 unless --world/--stage, the tutorial with --scene "
                 "TutorialScene) and the run ends when the end screen has stored its results; with --ui-script "
                 "it plays every stage the script reaches and the script ends the run");
    cli.add_option("--ui-script", options.uiScript,
                   "Drive the screens with the lines of this file (click, key, wait, wait-scene, wait-widget, "
                   "expect); the run ends with the script, with status 2 when a line fails");
    cli.add_flag("--summary", options.summary, "Print a JSON summary of the run as the last output line");
    cli.add_flag("--debug", options.debug, "Debug build behaviour (debug panel, test advert units)");
    cli.add_option("--backend", options.backend,
                   "The game backend to use, http://HOST:PORT (default: the one on this machine, started in this "
                   "process when none answers)");
    cli.add_option("--social-user", options.socialUser,
                   "Choice of the social network's login window without showing it: a test user, or cancel");
    cli.add_option("--relay", options.relay,
                   "HOST:PORT of a standalone arena relay (default: 127.0.0.1 on the game's port, started in this "
                   "process when nothing answers there)");
    cli.add_flag("--realtime", options.app.realtime,
                 "Headless frames at the speed of the clock, so networked runs share one clock");
}

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return cli.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        cli.exit(e, out, err);
        return CommandLineRefused;
    }
    return std::nullopt;
}
