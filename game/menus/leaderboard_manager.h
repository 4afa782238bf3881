#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/menus/i_leaderboard_component.h"
#include "game/online/backend_models.h"
#include "game/persistence/enum_player_details.h"

// The three online leaderboards: uploads the player's value for a board, fetches the board
// and hands it to the registered panel, and pays each board's daily reward on the backend's
// clock. One panel is registered at a time (a later one replaces an earlier one); answers for
// a board that is no longer the one asked for last are dropped.
class LeaderboardManager {
public:
    static constexpr const char* LeaderboardFlow = "Leaderboard";
    static constexpr const char* SuccessfullyReceived = "Successfully Received ";
    static constexpr const char* GoldSuffix = " Gold";

    static void SetLeaderboardComponent(engine::Ref<ILeaderboardComponent> component);

    // Uploads the board's value, then shows the board from position 0 (busy indicator until
    // the board or an error arrives).
    static void ShowLeaderboard(const std::string& leaderboardName);
    // Asks the panel to offer the reward stored under `key` when its day is over: at once for
    // an empty key, else on the backend's clock. An unreadable stored time offers nothing (logged).
    static void CheckLeaderboardReward(EnumPlayerDetails key);
    // The reward of the first "LeaderboardReward" row of `rank` (1 to 10); 0 when there is none.
    static int GetLeaderboardReward(int rank);
    // Pays `reward` for the board and stores the backend time under `key`, once the backend's
    // clock confirms the day is new; the date and the gold are one write.
    static void CollectLeaderboardReward(const std::string& leaderboardName, EnumPlayerDetails key, int reward);
    static bool IsCollecting(EnumPlayerDetails key);

    // The value uploaded for a board (0 for any other name) and its reward date key.
    static int ValueOf(const std::string& leaderboardName);
    static EnumPlayerDetails RewardKeyOf(const std::string& leaderboardName);
    static const std::string& GetLeaderboardName();

    // Backend answers.
    static void OnUpdateStatistics(const std::string& leaderboardName);
    static void OnErrorUpdateStatistics(const std::string& error);
    static void OnGetLeaderboard(const std::string& leaderboardName, const GetLeaderboardResult& result);
    static void OnErrorGetLeaderboard(const std::string& error);

    static void ResetForTests();

private:
    static ILeaderboardComponent* Panel();
};
