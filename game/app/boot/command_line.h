#pragma once
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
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
    std::string uiScript;    // lines that drive the screens; the run ends with the script
    std::string backend;     // the game backend's address; empty: the default, served here when absent
    std::string socialUser;  // the social login window's choice in headless runs: a test user or "cancel"
    std::string relay;       // HOST:PORT of a standalone arena relay (empty: the default address)
    bool arena = false;      // set at boot: straight into the arena (--scene MultiplayerScene)
};

// Every value is checked as it is parsed: a frame count below 0, a world or stage the campaign
// does not have, a replay that cannot be played back (unreadable, damaged, cut short before its
// end line) and an output file that could not be written are refused before anything runs.
void AddRunOptions(CLI::App& cli, GameCommandLine& options);

// Parses the command line (running the subcommand it names). The exit status when the program
// ends here: 0 after --help or --version, 2 for a value or option refused, with the message on
// `err`; nothing when the run goes on.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv, std::ostream& out = std::cout,
                                    std::ostream& err = std::cerr);

// The exit status of a command line that is refused.
inline constexpr int CommandLineRefused = 2;
