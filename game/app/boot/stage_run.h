#pragma once
#include "game/app/boot/command_line.h"

namespace engine {
class Application;
}

// The command line's direct stage start (--world, --stage), recording (--record), replay
// (--replay), the autopilot (--autoplay) and summary (--summary).

// Before the application exists: reads the replay (whose world, stage and seed apply unless
// given), and settles the start scene. False (and logged) when the options cannot be used.
bool PrepareStageRun(GameCommandLine& options, bool seedGiven);

// Once the application exists: a direct stage start loads the title scene first, so the
// start-up launcher brings the services up once, then the game scene for the stage (or the
// tutorial scene for --scene TutorialScene); then recording or replay begins. With the
// autopilot the run ends a moment after the stage has ended: once the end screen has stored
// the results of a win, or once a loss is shown; with a UI script the autopilot plays every
// stage and tutorial the script reaches, and the script ends the run.
void StartStageRun(engine::Application& app, const GameCommandLine& options);

// When the run has ended: writes the recording and prints the summary line. False when the
// recording could not be written.
bool FinishStageRun(engine::Application& app, const GameCommandLine& options);
