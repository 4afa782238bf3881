#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Application;
class Runtime;
}  // namespace engine

// A hash of every live entity's name, active flags and position (to a thousandth of a unit),
// in scene-tree order: two runs that end in the same world state give the same value.
std::uint64_t WorldHash(const engine::Runtime& runtime);

// The gold the player had when the stage began (the summary's "goldBefore").
void NoteGoldBeforeStage(int gold);

// How the stage stands: "success" once it has been won, "fail" once the last life is gone,
// "none" while it is still being played (or no stage was played).
std::string StageResultName();

// The one-line JSON object --summary prints when a run ends: "scene", "world", "stage",
// "frames", "fixedSteps", "gameSeconds", "state" (the game state's name), "result", "stars"
// (those awarded for a won stage, else 0), "kills", "rescues", "coins" (of this attempt),
// "goldBefore" (null when no stage began), "goldAfter", "lives", "player" ({"x", "y"} or
// null), "entities" and "worldHash" (16 hex digits).
std::string RunSummaryJson(engine::Application& app);
