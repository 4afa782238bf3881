#pragma once
#include <cstdint>

#include "game/app/enum_game_state.h"
#include "game/persistence/campaign.h"

// The game-wide state: the top-level state, the stage being played, the debug flag and the
// two flags of the menu's gold counter. Setting a property checks nothing and tells no one;
// readers poll the value when they need it.
class GameManager {
public:
    // The campaign: three worlds of five stages.
    static constexpr int WorldCount = CampaignWorlds;
    static constexpr int StagesPerWorld = CampaignStagesPerWorld;

    static EnumGameState GetEnumGameState();
    static void SetEnumGameState(EnumGameState state);

    // World and stage of the stage being played (1-based).
    static int GetCurrentWorld();
    static void SetCurrentWorld(int world);
    static int GetCurrentStage();
    static void SetCurrentStage(int stage);

    static bool GetIsDebug();
    static void SetIsDebug(bool isDebug);

    // The next refresh of the menu's gold counter counts up from OldGold.
    static bool GetIsUpdateGoldWithAnimation();
    static void SetIsUpdateGoldWithAnimation(bool animate);
    static int GetOldGold();
    static void SetOldGold(int gold);

    // The stage key of the reward table: the digits of the world followed by those of the
    // stage (world 2, stage 3 is 23). -1 for a negative world or stage, or a key past int32.
    static int32_t WorldLevelKey(int world, int stage);
    static int32_t GetCurrentWorldLevelKey();

    // Back to the values at application start.
    static void Reset();
};
