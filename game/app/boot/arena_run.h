#pragma once
#include "game/app/boot/command_line.h"

namespace engine {
class Application;
}

// The arena from the command line: the relay's address (--relay) and a direct start in the
// arena (--scene MultiplayerScene), which boots at the title and goes through the lobby as the
// arena button does. With --autoplay the arena's demo driver plays this device's character, the
// lobby's dialogs are answered with OK, and the run ends a moment after it is back in the menu
// or on the settings tab.

// Before the application exists: the relay's address and the start scene. False (and logged)
// when --relay is no HOST:PORT.
bool PrepareArenaRun(GameCommandLine& options);

// Once the application exists.
void StartArenaRun(engine::Application& app, const GameCommandLine& options);

// When the run has ended: the connection, and a relay started in this process, end.
void FinishArenaRun();
