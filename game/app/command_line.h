#pragma once
#include <CLI/CLI.hpp>
#include <string>

#include "engine/app/application.h"

// The game's command line: options shared by every mode, then the modes themselves.
struct GameCommandLine {
    engine::AppOptions app;
    bool debug = false;
    std::string screenshot;  // PNG of the last frame, written when the run ends
};

void AddRunOptions(CLI::App& cli, GameCommandLine& options);
