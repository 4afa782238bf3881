#pragma once
#include <optional>
#include <string>

#include "game/app/boot/ui_script.h"

namespace engine {
class Application;
}

// How a UI script run stands.
struct UiScriptOutcome {
    enum class Result { Running, Done, Failed };
    Result result = Result::Running;
    int line = 0;         // the line being worked on, or that failed (0 once done)
    std::string message;  // why it failed
};

// Plays the script on the application's frames: after each frame, the lines in order until
// one taps or presses (one action a frame) or waits. Taps go through the widget system at the
// centre of the button, as the mouse's would; keys go to the devices and the widget system as
// the window's events do. A line that cannot be done fails the script: the failure is logged
// with the file and line, and the run is asked to end. When the last line is done, the run is
// asked to end too.
void StartUiScript(engine::Application& app, UiScript script);

// The outcome of the script of this run; nothing when no script was given. A run that ended
// while the script was still waiting reads Running, with the line it was on.
std::optional<UiScriptOutcome> UiScriptResult();

// "done", "failed" or "unfinished".
std::string UiScriptResultName(const UiScriptOutcome& outcome);
