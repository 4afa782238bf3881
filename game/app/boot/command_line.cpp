#include "game/app/boot/command_line.h"

void AddRunOptions(CLI::App& cli, GameCommandLine& options) {
    cli.add_flag("--headless", options.app.headless, "Run without a window or audio, frames as fast as possible");
    cli.add_option("--frames", options.app.frames, "Stop after this many frames");
    cli.add_option("--seed", options.app.seed, "Seed of the random source");
    cli.add_option("--scene", options.app.scene, "Scene to start in");
    cli.add_option("--data-dir", options.app.dataDir, "Directory for the save and the installed database");
    cli.add_option("--config-dir", options.app.configDir, "Directory for the device preferences");
    cli.add_option("--assets-dir", options.app.assetsDir, "Directory of the packaged assets");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG file (also headless)");
    cli.add_option("--world", options.world, "Start straight in a stage of this world (with --stage)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--stage", options.stage, "Start straight in this stage (with --world)")->check(CLI::PositiveNumber);
    cli.add_option("--record", options.record, "Record the commands of the run into this file");
    cli.add_option("--replay", options.replay, "Replay a recorded run instead of reading the devices");
    cli.add_flag("--autoplay", options.autoplay,
                 "The autopilot plays the stage (1-1 unless --world/--stage) and the run ends when the end screen "
                 "has stored its results");
    cli.add_flag("--summary", options.summary, "Print a JSON summary of the run as the last output line");
    cli.add_flag("--debug", options.debug, "Debug build behaviour (debug panel, test advert units)");
    cli.add_option("--relay", options.relay,
                   "HOST:PORT of a standalone arena relay (default: 127.0.0.1 on the game's port, started in this "
                   "process when nothing answers there)");
    cli.add_flag("--realtime", options.app.realtime,
                 "Headless frames at the speed of the clock, so networked runs share one clock");
}
