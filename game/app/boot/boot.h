#pragma once
#include <memory>

#include "game/app/boot/command_line.h"

namespace engine {
class Application;
}

// The one boot sequence of the game, shared by the executable and the in-process session:
// checks the run's options and reads the UI script, picks the start scene (the title unless
// one is named), applies the debug flag, makes the application, registers every game
// component and step, and sets up the run summary, a direct stage start, recording, replay,
// the autopilot and the UI script. Nothing when the options cannot be used together or the
// script cannot be read (logged).
std::unique_ptr<engine::Application> BootGame(GameCommandLine& options, bool seedGiven);

// The backend's address and the social login's headless choice from the command line; without
// --backend the default address, with the embedded backend started there when none answers.
// False (logged) for an address that is not http://HOST:PORT.
bool ConfigureOnlineServices(const GameCommandLine& options);

// Runs a booted game to its end: in a window unless headless (headless runs draw only when a
// screenshot is asked for), then the screenshot and the end of the stage run. Returns the
// process exit status.
int RunGame(engine::Application& app, const GameCommandLine& options);
