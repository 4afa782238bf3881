#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

// A recorded run: the command texts sent on the command bus, each with the fixed physics step
// it was sent before, counted from the moment the game scene was in place. A text file:
//
//   quillfire-input 1
//   world 1
//   stage 1
//   seed 1
//   0 MoveRightDown
//   48 JumpDown
//   ...
//   end 2400
//
// With the same seed, the same build and headless fixed-step frames, feeding the commands
// back at their steps gives the same run.
struct InputRecordingModel {
    struct Entry {
        std::uint64_t step = 0;
        std::string command;
        bool operator==(const Entry&) const = default;
    };
    static constexpr const char* Header = "quillfire-input 1";

    int world = 1;
    int stage = 1;
    std::uint64_t seed = 1;
    std::vector<Entry> entries;
    std::optional<std::uint64_t> end;  // the step the run stopped at

    std::string ToText() const;
    // Throws std::runtime_error naming the line for anything it cannot read: a wrong header,
    // an unknown command text, steps out of order, a malformed line; and for a recording
    // without its end line (cut short), which would otherwise play on for ever.
    static InputRecordingModel FromText(const std::string& text);
    static InputRecordingModel Load(const std::string& path);
    // Written whole through a temporary file; false (and logged) when it cannot be written.
    bool Save(const std::string& path) const;
};

// Records or replays one run. The steps count from the fixed step at which the scene named
// `sceneName` finished loading.
class InputRecording {
public:
    // Starts recording every command sent on the bus.
    static void StartRecording(engine::Runtime& runtime, const std::string& path, int world, int stage,
                               std::uint64_t seed, const std::string& sceneName = "GameScene");
    // Starts feeding the recording's commands instead of the devices; the run stops at the
    // recording's end.
    static void StartReplay(engine::Runtime& runtime, InputRecordingModel recording,
                            const std::string& sceneName = "GameScene");
    // Writes the recording (with its end step). Returns false when writing failed.
    static bool Finish();
    // True while a replay feeds the commands: the devices and on-screen controls stay quiet.
    static bool IsReplaying();
    // The steps since the scene was in place; empty before.
    static std::optional<std::uint64_t> CurrentStep();
    // Commands of the replay not yet sent.
    static std::size_t PendingReplayCommands();
    // Stops and forgets everything (tests).
    static void Reset();
};
