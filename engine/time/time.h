#pragma once
#include <cstdint>

namespace engine {

// The game clock. `deltaTime` and `time` are scaled by `timeScale`; a time scale of 0
// stops physics, the game clock and scaled waits. Physics runs on a fixed step.
class Time {
public:
    static constexpr float kFixedDeltaTime = 1.0f / 60.0f;
    static constexpr int kMaxFixedStepsPerFrame = 5;

    static float deltaTime() { return state().deltaTime; }
    static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static double time() { return state().time; }
    static double unscaledTime() { return state().unscaledTime; }
    static double fixedTime() { return state().fixedTime; }
    static std::uint64_t frameCount() { return state().frameCount; }
    static std::uint64_t fixedStepCount() { return state().fixedStepCount; }
    static float timeScale() { return state().timeScale; }
    static void setTimeScale(float scale) { state().timeScale = scale < 0.0f ? 0.0f : scale; }
    static bool inFixedStep() { return state().inFixedStep; }

    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double accumulator = 0.0;
        std::uint64_t frameCount = 0;
        std::uint64_t fixedStepCount = 0;
        float timeScale = 1.0f;
        bool inFixedStep = false;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void reset() { state() = State{}; }
};

}  // namespace engine
