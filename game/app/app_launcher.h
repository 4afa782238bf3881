#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

// The start-up component of the first scene. When created it survives every scene load and
// brings up the game's services once per run; a second launcher (the first scene loaded
// again) destroys itself and starts nothing. A start-up step that fails ends the run with
// exit status 1 and one "Start-up stopped: ..." line naming the reason.
class AppLauncher : public engine::Component {
public:
    bool isDebug = false;

    // The one live launcher; empty until the first launcher is created.
    static AppLauncher* Instance();
    // --debug on the command line turns the debug flag on whatever the scene says.
    static void SetCommandLineDebug(bool debug);

    void read(engine::FieldReader& reader) override;
    void onCreate() override;
};
