#pragma once
#include <CLI/CLI.hpp>
#include <string>

#include "engine/app/application.h"

// The game's command line: options shared by every mode, then the modes themselves.
struct GameCommandLine {
    engine::AppOptions app;
    bool debug = false;
    std::string screenshot;  // PNG of the last frame, written when the run ends
    int world = 0;           // with stage: start straight in that stage (0 = not given)
    int stage = 0;
    std::string record;      // file to record the commands of the run into
    std::string replay;      // recording whose commands replace the devices
    bool summary = false;    // print a JSON summary of the run as the last line on standard output
    bool autoplay = false;   // the autopilot plays the stage; the run ends with the stage
    std::string relay;       // HOST:PORT of a standalone arena relay (empty: the default address)
    bool arena = false;      // set at boot: straight into the arena (--scene MultiplayerScene)
};

void AddRunOptions(CLI::App& cli, GameCommandLine& options);
