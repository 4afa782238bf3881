#pragma once
#include <vector>

#include "game/menus/leaderboard_models.h"

// The leaderboard panel as LeaderboardManager drives it.
class ILeaderboardComponent {
public:
    virtual ~ILeaderboardComponent() = default;
    virtual void ShowLeaderboard(const std::vector<LeaderboardModel>& list) = 0;
    virtual void ShowReward(bool isShow) = 0;
};
