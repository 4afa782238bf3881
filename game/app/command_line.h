#pragma once
#include <CLI/CLI.hpp>

#include "engine/app/application.h"

// The game's command line: options shared by every mode, then the modes themselves.
struct GameCommandLine {
    engine::AppOptions app;
    bool debug = false;
};

void AddRunOptions(CLI::App& cli, GameCommandLine& options);
