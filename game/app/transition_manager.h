#pragma once
#include <string>

// Every change of scene. Each load prepares the game state for the coming scene, stops
// the music, covers the screen with the loading overlay, loads the scene over the
// following frames and removes the overlay once it is in (or once the load has failed,
// leaving the current scene running). Each returns at once.
//
// One transition at a time: a request made while one is loading is ignored and logged,
// and returns false (so a double tap cannot load a stage twice or reset it half-way).
class TransitionManager {
public:
    static bool LoadTitle();
    static bool LoadMenu();
    // Clears the player registry, sets the state to Playing and resets the stage's reward
    // counters, then loads the game scene for the current world and stage.
    static bool LoadWorldStage();
    // The same three steps, then the tutorial scene.
    static bool LoadTutorial();
    // Resets the reward counters, then loads the arena.
    static bool LoadMultiplayer();

    static bool IsLoading();
    // The scene of the transition in flight, or empty.
    static const std::string& LoadingSceneName();
};
