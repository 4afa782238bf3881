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

// The one-line JSON object --summary prints when a run ends: "scene", "world", "stage",
// "frames", "fixedSteps", "gameSeconds", "player" ({"x", "y"} or null), "entities" and
// "worldHash" (16 hex digits).
std::string RunSummaryJson(engine::Application& app);
