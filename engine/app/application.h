#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/platform.h"
#include "engine/core/runtime.h"

namespace engine {

struct AppOptions {
    bool headless = false;
    // Headless frames at the speed of the clock (about 60 a second) instead of as fast as
    // possible: programs that meet over the network share one clock.
    bool realtime = false;
    int frames = -1;  // stop after this many frames; -1 runs until quit
    std::uint64_t seed = 1;
    std::string scene;
    std::string dataDir;
    std::string configDir;
    std::string assetsDir;
};

// The main loop (fixed physics steps, variable-rate frames, catch-up capped) around
// one runtime. Headless runs step exactly one fixed step per frame, so a seed and
// the same inputs give the same run.
class Application {
public:
    explicit Application(AppOptions options);
    ~Application();

    Runtime& runtime() { return *runtime_; }
    const AppOptions& options() const { return options_; }
    void setPlatform(std::unique_ptr<IPlatform> platform);
    IPlatform& platform() { return *platform_; }

    // Loads the start scene (if any) and runs frames until quit or the frame limit.
    // Returns the process exit status.
    int run();
    // Ends the run after the current frame; run() then returns `exitStatus` (the first
    // non-zero status asked for wins).
    void requestQuit(int exitStatus = 0) {
        quit_ = true;
        if (exitStatus_ == 0) exitStatus_ = exitStatus;
    }
    int exitStatus() const { return exitStatus_; }
    bool quitRequested() const { return quit_; }
    std::uint64_t framesRun() const { return framesRun_; }

    static Application* current();

private:
    AppOptions options_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<IPlatform> platform_;
    bool quit_ = false;
    int exitStatus_ = 0;
    std::uint64_t framesRun_ = 0;
};

std::unique_ptr<IPlatform> makeHeadlessPlatform(bool realtime = false);

}  // namespace engine
