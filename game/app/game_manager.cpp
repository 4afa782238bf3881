/*
 * Keeps the game-wide values in one function-local static that the accessors read or write
 * directly, and derives the stage key from two of them. The object is built on first use from the
 * member defaults.
 */
#include "game/app/game_manager.h"

#include <limits>

namespace {
struct GameState {
    EnumGameState enumGameState = EnumGameState::MainMenu;
    int currentWorld = 1;
    int currentStage = 1;
    bool isDebug = false;
    bool isUpdateGoldWithAnimation = false;
    int oldGold = 0;
};

GameState& State() {
    static GameState state;
    return state;
}
}  // namespace

EnumGameState GameManager::GetEnumGameState() { return State().enumGameState; }
void GameManager::SetEnumGameState(EnumGameState state) { State().enumGameState = state; }
int GameManager::GetCurrentWorld() { return State().currentWorld; }
void GameManager::SetCurrentWorld(int world) { State().currentWorld = world; }
int GameManager::GetCurrentStage() { return State().currentStage; }
void GameManager::SetCurrentStage(int stage) { State().currentStage = stage; }
bool GameManager::GetIsDebug() { return State().isDebug; }
void GameManager::SetIsDebug(bool isDebug) { State().isDebug = isDebug; }
bool GameManager::GetIsUpdateGoldWithAnimation() { return State().isUpdateGoldWithAnimation; }
void GameManager::SetIsUpdateGoldWithAnimation(bool animate) { State().isUpdateGoldWithAnimation = animate; }
int GameManager::GetOldGold() { return State().oldGold; }
void GameManager::SetOldGold(int gold) { State().oldGold = gold; }

int32_t GameManager::WorldLevelKey(int world, int stage) {
    if (world < 0 || stage < 0) return -1;
    // Becomes the smallest power of ten above stage, and at least 10: world 1, stage 10 gives 100
    // and key 110. It is 64-bit because a stage near the int32 limit needs 10000000000.
    int64_t shift = 10;
    while (shift <= stage) shift *= 10;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Dividing first tests the limit before the key is built: for stage 3 the largest world is
    // 214748364.
    if (world > (kMax - stage) / shift) return -1;
    int64_t key = static_cast<int64_t>(world) * shift + stage;
    return static_cast<int32_t>(key);
}

int32_t GameManager::GetCurrentWorldLevelKey() { return WorldLevelKey(State().currentWorld, State().currentStage); }

// Assigns a fresh struct, so newly added fields are reset too.
void GameManager::Reset() { State() = GameState{}; }
