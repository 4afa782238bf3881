#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/app/boot/command_line.h"

namespace engine {
class Application;
class Runtime;
}  // namespace engine

// The game as the executable runs it, headless and inside another program (end-to-end tests,
// benchmarks): the application with the game's components, the direct stage start,
// recording, replay and the autopilot, driven one fixed-step frame at a time.
class GameSession {
public:
    // Throws std::runtime_error when the options cannot be used (as the executable refuses them).
    explicit GameSession(GameCommandLine options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the start scene (the title for a direct stage start). False when it cannot.
    bool Start();
    void StepFrame();
    void StepFrames(int frames);
    // Frames until `done` holds (checked before each frame) or `maxFrames` have run; true
    // when `done` held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Until the game scene is in and the soldier is on screen.
    bool RunUntilPlaying(int maxFrames = 600);

    std::uint64_t Frames() const { return _frames; }
    std::string SummaryJson();
    engine::Application& App() { return *_app; }
    engine::Runtime& Runtime();
    const GameCommandLine& Options() const { return _options; }

private:
    GameCommandLine _options;
    std::unique_ptr<engine::Application> _app;
    std::uint64_t _frames = 0;
};
