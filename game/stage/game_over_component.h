#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/stage/game_over_manager.h"

namespace engine {
class Entity;
class UIText;
}  // namespace engine

// The end screen of a stage. On success it tallies stars and gold, stores the progress, lets
// the stars drop in one by one, counts the gold up and offers doubling it for a rewarded
// advert; on failure it offers one revival (for an advert or for gold), trying again and the
// way back to the menu.
//
// Widget fields are entity paths from this entity.
class GameOverComponent : public engine::Component, public IGameOverComponent {
public:
    static constexpr int GoldReviveCost = 1000;
    static constexpr float StarStartScale = 5.0f;
    static constexpr float StarDropTime = 0.5f;
    static constexpr float GoldCountTime = 0.5f;

    std::string missionFail = "MissionFail";
    std::string missionSuccess = "MissionSuccess";
    std::string reviveButton = "MissionFail/ReviveButton";
    std::string goldReviveButton = "MissionFail/GoldReviveButton";
    std::string tryAgainButton = "MissionFail/TryAgainButton";
    std::string missionFailMainMenuButton = "MissionFail/MainMenuButton";
    std::string doubleRewardsButton = "MissionSuccess/DoubleRewardsButton";
    std::string missionSuccessmainMenuButton = "MissionSuccess/MainMenuButton";
    // Star 1 (stage finished), star 2 (enemies), star 3 (prisoners), in this order.
    std::vector<std::string> starImages = {"MissionSuccess/Stars/Star1", "MissionSuccess/Stars/Star2",
                                           "MissionSuccess/Stars/Star3"};
    std::string goldText = "MissionSuccess/GoldText";

    // A revival has been used in this scene.
    bool hasRevived = false;

    void read(engine::FieldReader& reader) override;
    void onEnable() override;

    void MissionFail() override;
    void MissionSuccess() override;

    void OnClickMainMenuButton();
    void OnClickDoubleRewardsButton();
    void OnClickReviveButton();
    void OnClickGoldReviveButton();
    void OnClickTryAgainButton();

    // The gold awarded by this stage end (doubled after a doubling).
    int GetGoldCount() const { return _goldCount; }

private:
    engine::Entity* widget(const std::string& path) const;
    void show(const std::string& path, bool isShown) const;
    engine::UIText* goldLine() const;
    void bindButton(const std::string& path, void (GameOverComponent::*handler)());

    void AnimateStar(std::size_t index, std::function<void()> next);
    void AfterFirstStar();
    void AfterSecondStar();
    void ShowGold();
    void CountGold(int from, int to, std::function<void()> done);
    void Revive();

    // Asks for a rewarded video; only the answer to the latest request reaches `onAnswer`,
    // once, and only while this screen is alive.
    void RequestRewardedVideo(std::function<void(bool finished, const std::string& error)> onAnswer);

    int _goldCount = 0;
    bool _isEnemyStar = false;
    bool _isPrisonerStar = false;
    std::uint64_t _lastAdvertRequest = 0;
    std::uint64_t _awaitedAdvertRequest = 0;  // 0: no answer awaited
};
