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

// Where the menu shows the player's gold: the text widget the summary's "gold" is read from.
constexpr const char* MenuGoldTextPath = "Canvas/TopBar/Gold/Text";

// Starts keeping what the summary reports of the whole run: the text of every dialog shown.
void StartRunSummary();

// The gold the player had when the stage began (the summary's "goldBefore").
void NoteGoldBeforeStage(int gold);

// How the stage stands: "success" once it has been won, "fail" once the last life is gone,
// "none" while it is still being played (or no stage was played).
std::string StageResultName();

// The one-line JSON object --summary prints when a run ends: "scene", "world", "stage",
// "frames", "fixedSteps", "gameSeconds", "state" (the game state's name), "result", "stars"
// (those awarded for a won stage, else 0), "kills", "rescues", "coins" (of this attempt),
// "goldBefore" (null when no stage began), "goldAfter", "lives", "equipped" (the kind of the
// first equipped entry of each armory list, the soldier's outfit in a stage: {"weapon",
// "grenade", "head", "body", "arms", "feet"}, each null without one; null without player
// data), "pickups" (what armory boxes handed over in the stage, in order: {"slot", "item",
// "ammo"}), "player" ({"x", "y"} or null), "entities", "worldHash" (16 hex digits), "dialogs" (the text of every dialog shown
// in the run, in order), "gold" (the number the menu's gold counter shows, the text when it
// shows no number, null when there is no counter on screen) and "uiScript" (null without a
// script; else {"result": "done", "failed" or "unfinished", "line", "message"}) and "stages"
// (every stage and tutorial end of the run, in order, as StageLog keeps them).
std::string RunSummaryJson(engine::Application& app);
