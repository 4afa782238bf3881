#pragma once
#include <functional>
#include <string>

// Every change of scene. Each load prepares the game state for the coming scene, stops
// the music, covers the screen with the loading overlay, loads the scene over the
// following frames and removes the overlay once it is in. A load that fails (a broken scene
// file, a stage that cannot be built) leaves the current scene running, tells the player in
// an OK dialog and runs the load-failed steps. Each returns at once.
//
// One transition at a time: a request made while one is loading is ignored and logged,
// and returns false (so a double tap cannot load a stage twice or reset it half-way).
class TransitionManager {
public:
    static bool LoadTitle();
    static bool LoadMenu();
    // Runs the stage-scope resets (StageScopeManager: the player registry, the stage's reward
    // counters, ...), sets the state to Playing, then loads the game scene for the current
    // world and stage.
    static bool LoadWorldStage();
    // The same steps, then the tutorial scene.
    static bool LoadTutorial();
    // Runs the stage-scope resets meant for the arena (the reward counters), then loads it.
    static bool LoadMultiplayer();

    // A step run at the start of every scene change, before the music stops (the advertising
    // service uses it to start loading adverts it has not prepared yet).
    static void AddBeforeLoadStep(std::function<void()> step);

    // A step run when a load has failed, after the dialog is shown, with the scene's name and
    // the reason (a run without a window uses it to end with a failure status).
    using LoadFailedStep = std::function<void(const std::string& sceneName, const std::string& reason)>;
    static void AddLoadFailedStep(LoadFailedStep step);

    static bool IsLoading();
    // The scene of the transition in flight, or empty.
    static const std::string& LoadingSceneName();
};
