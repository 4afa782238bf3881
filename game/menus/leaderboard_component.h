#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/menus/i_leaderboard_component.h"
#include "game/persistence/enum_player_details.h"

// The leaderboard panel: three tabs (kills, rescues, coins), the top ten rows, the player's
// own row pinned above them, and the daily reward of a top-ten place. Paths below this entity.
class LeaderboardComponent : public engine::Component, public ILeaderboardComponent {
public:
    static constexpr int EnemyKillsIndex = 0;
    static constexpr int RescuesIndex = 1;
    static constexpr int CoinsIndex = 2;
    static constexpr int ShownRows = 10;
    static constexpr int RewardedPlaces = 10;

    std::vector<std::string> leaderboardButtons{"Tabs/EnemyKills", "Tabs/Rescues", "Tabs/Coins"};
    // The scroll view's content: its first ten children are the rows.
    std::string scrollRect = "Scroll/Content";
    std::string playerLeaderboardItemComponent = "PlayerRow";
    std::string leaderboardRewardButton = "RewardButton";
    std::string leaderboardRewardText = "RewardButton/Amount";

    void read(engine::FieldReader& reader) override;
    void onCreate() override;

    void StartLeaderboard();
    void UpdateButton(int index);
    void OnClickEnemyKillsButton();
    void OnClickRescuesButton();
    void OnClickCoinsButton();
    void HideLeaderboards();
    void ShowLeaderboard(const std::vector<LeaderboardModel>& list) override;
    void ShowPlayerPosition(const std::vector<LeaderboardModel>& list);
    void ShowReward(bool isShow) override;
    void OnClickLeaderboardRewardButton();

    bool HasReward() const { return _hasReward; }
    int Reward() const { return _reward; }

private:
    void SelectBoard(int index, const char* name);
    void SetRewardButton(bool interactable);

    int _reward = 0;
    bool _hasReward = false;
    EnumPlayerDetails _enumPlayerDetails = EnumPlayerDetails::DailyLeaderboardKillsRewardTime;
    std::string _leaderboardName;
};
