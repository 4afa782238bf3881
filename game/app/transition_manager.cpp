/*
 * Runs scene changes one at a time. The public load methods differ in the scene and the
 * preparation they hand to Transition, which refuses while a load is running, remembers the game
 * state, prepares, then starts LoadScene as a global coroutine. LoadScene covers the screen, waits
 * frame by frame for the scene and puts the remembered state back on failure. The routine handle,
 * the scene name and the registered steps live in one static State, so steps stay registered from
 * one load to the next.
 */
#include "game/app/transition_manager.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/routine_runner.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/loading_manager.h"
#include "game/app/popup_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/stage_scope_manager.h"

namespace {

struct State {
    engine::RoutineHandle routine;
    // Set by Transition before the routine starts and cleared by LoadScene once the load is over,
    // failed or not.
    std::string sceneName;
    std::vector<std::function<void()>> beforeLoadSteps;
    std::vector<TransitionManager::LoadFailedStep> loadFailedSteps;
};
State& state() {
    static State s;
    return s;
}

std::string FailedLoadMessage(const std::string& sceneName) {
    // The tutorial scene gives "The stage could not be loaded. ...", the menu scene "This screen
    // could not be loaded. ...".
    const bool stage = sceneName == ConstantsManager::GameScene || sceneName == ConstantsManager::TutorialScene;
    return std::string(stage ? "The stage" : "This screen") + " could not be loaded. The game's files may be damaged.";
}

// Takes the name by value because the coroutine outlives the call that starts it; a reference
// would dangle after the first co_await.
engine::Routine LoadScene(std::string sceneName, EnumGameState stateBefore) {
    for (const auto& step : state().beforeLoadSteps) step();
    SoundManager::StopBgm();
    LoadingManager::ShowLoadingScreen();
    const std::string previousScene = engine::Runtime::current().scenes().currentSceneName();
    std::shared_ptr<engine::SceneLoad> load = engine::Runtime::current().scenes().loadSceneAsync(sceneName);
    while (!load->done) co_await engine::NextFrame{};
    LoadingManager::ClearLoading();
    state().sceneName.clear();
    if (load->failed) {
        engine::Log::error("Scene " + sceneName + " could not be loaded (" + load->error + "); staying in " +
                           (previousScene.empty() ? std::string("the current scene") : previousScene));
        GameManager::SetEnumGameState(stateBefore);  // the scene that stays keeps its state
        PopUpManager::ShowPopUpOk(nullptr, FailedLoadMessage(sceneName), true);
        for (const auto& step : state().loadFailedSteps) step(sceneName, load->error);
    }
}

bool Transition(const char* sceneName, const std::function<void()>& prepare) {
    // Tested before prepare runs, so a refused request leaves the stage scope and the game state
    // as they were.
    if (TransitionManager::IsLoading()) {
        engine::Log::warning(std::string("Scene change to ") + sceneName + " ignored: " + state().sceneName +
                             " is still loading");
        return false;
    }
    // Read before prepare, which may set Playing: read afterwards, a failed load would restore the
    // new state instead of the old one.
    const EnumGameState stateBefore = GameManager::GetEnumGameState();
    if (prepare) prepare();
    state().sceneName = sceneName;
    state().routine = engine::startGlobalRoutine(LoadScene(sceneName, stateBefore));
    return true;
}

// What loading a campaign stage or the tutorial does before the scene comes in.
void PrepareStage() {
    StageScopeManager::EnterStage();
    GameManager::SetEnumGameState(EnumGameState::Playing);
}

}  // namespace

bool TransitionManager::LoadTitle() { return Transition(ConstantsManager::TitleScene, nullptr); }

bool TransitionManager::LoadMenu() { return Transition(ConstantsManager::MenuScene, nullptr); }

bool TransitionManager::LoadWorldStage() { return Transition(ConstantsManager::GameScene, PrepareStage); }

bool TransitionManager::LoadTutorial() { return Transition(ConstantsManager::TutorialScene, PrepareStage); }

bool TransitionManager::LoadMultiplayer() {
    return Transition(ConstantsManager::MultiplayerScene, [] { StageScopeManager::EnterArena(); });
}

void TransitionManager::AddBeforeLoadStep(std::function<void()> step) {
    if (step) state().beforeLoadSteps.push_back(std::move(step));
}

void TransitionManager::AddLoadFailedStep(LoadFailedStep step) {
    if (step) state().loadFailedSteps.push_back(std::move(step));
}

bool TransitionManager::IsLoading() { return state().routine.running(); }

// Returns a reference, so the idle answer needs a string that outlives the call.
const std::string& TransitionManager::LoadingSceneName() {
    static const std::string none;
    return IsLoading() ? state().sceneName : none;
}
