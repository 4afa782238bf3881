#pragma once
#include <functional>
#include <string>

// State that lives for one stage-like scene (a campaign stage, the tutorial, the arena). Each
// manager with such state registers its reset here once, when its subsystem registers;
// TransitionManager runs the resets before a stage-like scene loads.
class StageScopeManager {
public:
    // `onStageEnter` clears what a new stage must not inherit. `forTests`, when given, also
    // clears what a test starts without (slots, choices made before the stage, stock); a
    // manager without one uses `onStageEnter` for both. `inArena` false leaves the reset out
    // when the arena is entered. Registering an owner again replaces its resets.
    static void Add(const std::string& owner, std::function<void()> onStageEnter,
                    std::function<void()> forTests = {}, bool inArena = true);

    // Runs every `onStageEnter` (in the arena only those registered for it), in the order of
    // registration.
    static void EnterStage();
    static void EnterArena();

    // Runs every `forTests` (or `onStageEnter`), so a test starts from a clean game.
    static void ResetForTests();
};
