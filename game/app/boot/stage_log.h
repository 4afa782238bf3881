#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Runtime;
}

// The record of every stage (and tutorial) end in the run, in order, for the run summary's
// "stages": each stage scene that loads opens an attempt, and the attempt is recorded the first
// frame it is over (a win once the end screen has stored its results, a loss once it is shown).
// A revival after a loss goes on with the same attempt and records its end again.
class StageLog {
public:
    // Starts watching the runtime's stage scenes; forgets the attempts of an earlier run.
    static void Start(engine::Runtime& runtime);

    // The attempts recorded so far: {"scene", "world", "stage", "result", "stars", "kills",
    // "rescues", "coins", "goldBefore", "goldAfter", "lives", "health", "gameSeconds"}.
    static nlohmann::ordered_json Json();
};
