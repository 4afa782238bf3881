/*
 * Ends a stage as a one-way switch: the first success or failure call sets the game state to
 * GameOver, and that state makes later calls return at once. The registered screen and the
 * stored-results flag share one function-local record, which registering a screen or Reset renews.
 * The revival callback is kept in a static of its own.
 */
#include "game/stage/game_over_manager.h"

#include "engine/platform/log.h"
#include "game/app/game_manager.h"
#include "game/online/analytics_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/app/sound_manager.h"

namespace {

struct State {
    engine::Ref<IGameOverComponent> component;
    bool resultsStored = false;
};
State& state() {
    static State s;
    return s;
}

bool isGameOver() { return GameManager::GetEnumGameState() == EnumGameState::GameOver; }

}  // namespace

void GameOverManager::SetGameOverComponent(engine::Ref<IGameOverComponent> gameOverComponent) {
    state().component = gameOverComponent;
    state().resultsStored = false;
}

void GameOverManager::MissionSuccess() {
    if (isGameOver()) return;
    if (!PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial)) {
        AnalyticsManager::CustomEvent(AnalyticsManager::MissionSuccessEvent,
                                      {{"World", GameManager::GetCurrentWorld()}, {"Stage", GameManager::GetCurrentStage()}});
        AnalyticsManager::Flush();
    }
    // The state changes before the screen is told, so a second end reported while the screen
    // handles this one finds GameOver and returns.
    GameManager::SetEnumGameState(EnumGameState::GameOver);
    engine::Log::info("Mission complete");
    if (IGameOverComponent* screen = state().component.get()) screen->MissionSuccess();
    SoundManager::PlayBgm(EnumSound::BgmWin, false);
}

void GameOverManager::MissionFail() {
    if (isGameOver()) return;
    GameManager::SetEnumGameState(EnumGameState::GameOver);
    engine::Log::info("Mission failed");
    if (IGameOverComponent* screen = state().component.get()) screen->MissionFail();
    SoundManager::PlayBgm(EnumSound::BgmLose, false);
}

bool GameOverManager::IsResultsStored() { return state().resultsStored; }

void GameOverManager::SetResultsStored(bool stored) { state().resultsStored = stored; }

namespace {
std::function<void(const std::string&)>& ReviveStep() {
    static std::function<void(const std::string&)> step;
    return step;
}
}  // namespace

void GameOverManager::SetReviveStep(std::function<void(const std::string& id)> step) { ReviveStep() = std::move(step); }

void GameOverManager::RevivePlayer(const std::string& id) {
    // Calling an empty std::function would throw std::bad_function_call, so the step is tested
    // first.
    if (ReviveStep()) ReviveStep()(id);
}

// Drops the screen and clears the flag, while the registered revive step stays in place.
void GameOverManager::Reset() { state() = State{}; }
