/*
 * Runs the end-of-stage screen: a success panel that reveals stars and counts up gold, and a
 * failure panel that offers a revive, a retry or the menu. On success the results are stored
 * first; the reveal that follows is a chain of tweens, each starting the next from its completion
 * callback, and the last step shows the buttons. Revives and doubled gold by advert go through
 * RequestRewardedVideo, which drops outdated answers. Callbacks hold a checked reference to the
 * screen, so they do nothing once it is gone.
 */
#include "game/stage/game_over_component.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/loading_manager.h"
#include "game/app/popup_manager.h"
#include "game/app/transition_manager.h"
#include "game/online/ads_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/app/sound_manager.h"
#include "game/stage/world_stage_manager.h"

namespace {

bool isTutorial() { return PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial); }

std::string goldLineText(int gold) { return "Gold: " + std::to_string(gold); }

}  // namespace

void GameOverComponent::read(engine::FieldReader& reader) {
    reader.field("missionFail", missionFail);
    reader.field("missionSuccess", missionSuccess);
    reader.field("reviveButton", reviveButton);
    reader.field("goldReviveButton", goldReviveButton);
    reader.field("tryAgainButton", tryAgainButton);
    reader.field("missionFailMainMenuButton", missionFailMainMenuButton);
    reader.field("doubleRewardsButton", doubleRewardsButton);
    reader.field("missionSuccessmainMenuButton", missionSuccessmainMenuButton);
    reader.field("starImages", starImages);
    reader.field("goldText", goldText);
}

// Enabling starts from a blank screen: both panels and the stars are hidden until MissionSuccess
// or MissionFail shows what applies.
void GameOverComponent::onEnable() {
    bindButton(reviveButton, &GameOverComponent::OnClickReviveButton);
    bindButton(goldReviveButton, &GameOverComponent::OnClickGoldReviveButton);
    bindButton(tryAgainButton, &GameOverComponent::OnClickTryAgainButton);
    bindButton(missionFailMainMenuButton, &GameOverComponent::OnClickMainMenuButton);
    bindButton(doubleRewardsButton, &GameOverComponent::OnClickDoubleRewardsButton);
    bindButton(missionSuccessmainMenuButton, &GameOverComponent::OnClickMainMenuButton);

    show(missionFail, false);
    show(missionSuccess, false);
    for (const std::string& star : starImages) show(star, false);
    GameOverManager::SetGameOverComponent(this);
}

// ---- success

void GameOverComponent::MissionSuccess() {
    show(missionSuccess, true);
    // Both exits stay hidden until the gold line is finished; ShowGold or its callback brings them
    // back.
    show(missionSuccessmainMenuButton, false);
    show(doubleRewardsButton, false);

    _isEnemyStar = LevelRewardManager::IsEnemyStar();
    _isPrisonerStar = LevelRewardManager::IsPrisonerStar();
    const int stars = LevelRewardManager::GetStageStars();
    // A negative total is treated as 0, so a won stage cannot take gold away.
    _goldCount = std::max(LevelRewardManager::GetStageGold(), 0);

    // The tutorial records no stars and unlocks nothing, but its gold and its enemy and prisoner
    // counts are still stored below.
    if (!isTutorial()) {
        WorldStageManager::SetStageStar(GameManager::GetCurrentWorld(), GameManager::GetCurrentStage(), stars);
        WorldStageManager::UpdateStageUlock();
        PlayerDataManager::UnlockItems();
    }
    GoldManager::AddReward(_goldCount);
    LevelRewardManager::SaveEnemyCount();
    LevelRewardManager::SavePrisonerCount();
    // Set after the saves above and before the animation, so the mark does not depend on the
    // reveal being watched to its end.
    GameOverManager::SetResultsStored(true);
    engine::Log::info("Stage results stored: " + std::to_string(stars) + " stars, " + std::to_string(_goldCount) +
                      " gold");

    AnimateStar(0, [self = engine::Ref<GameOverComponent>(this)] {
        if (GameOverComponent* screen = self.get()) screen->AfterFirstStar();
    });
}

// Shows one star and calls next when its drop ends. A star with no entry or no entity calls next
// at once, so a missing image cannot stall the chain before the buttons appear.
void GameOverComponent::AnimateStar(std::size_t index, std::function<void()> next) {
    engine::Entity* star = index < starImages.size() ? widget(starImages[index]) : nullptr;
    if (!star) {
        next();
        return;
    }
    // Scaled before it is activated, so the star does not appear at its old size first.
    star->setLocalScale({StarStartScale, StarStartScale});
    star->setActive(true);
    engine::Tweens::scale(star, {1.0f, 1.0f}, StarDropTime).setEase(engine::Ease::InBack).onComplete(std::move(next));
}

// Index 1 belongs to the enemy star and index 2 to the prisoner star. With only the prisoner star
// earned, the second image stays hidden and the third drops right after the first.
void GameOverComponent::AfterFirstStar() {
    if (!_isEnemyStar) {
        AfterSecondStar();
        return;
    }
    SoundManager::PlaySfx(EnumSound::SfxExplosion);
    AnimateStar(1, [self = engine::Ref<GameOverComponent>(this)] {
        if (GameOverComponent* screen = self.get()) screen->AfterSecondStar();
    });
}

void GameOverComponent::AfterSecondStar() {
    if (!_isPrisonerStar) {
        ShowGold();
        return;
    }
    SoundManager::PlaySfx(EnumSound::SfxExplosion);
    AnimateStar(2, [self = engine::Ref<GameOverComponent>(this)] {
        if (GameOverComponent* screen = self.get()) screen->ShowGold();
    });
}

void GameOverComponent::ShowGold() {
    SoundManager::PlaySfx(EnumSound::SfxExplosion);
    SoundManager::PlaySfx(EnumSound::SfxGainCoin);
    if (_goldCount <= 0) {
        // Nothing to count up or to double: the way back to the menu is still offered.
        if (engine::UIText* line = goldLine()) line->setText(goldLineText(0));
        show(missionSuccessmainMenuButton, true);
        return;
    }
    CountGold(0, _goldCount, [self = engine::Ref<GameOverComponent>(this)] {
        GameOverComponent* screen = self.get();
        if (!screen) return;
        // Doubling needs an advert ready at this moment and is not offered in the tutorial; the
        // menu button appears either way.
        screen->show(screen->doubleRewardsButton, !isTutorial() && AdsManager::IsRewardedVideoAdsAvailable());
        screen->show(screen->missionSuccessmainMenuButton, true);
    });
}

// Display only: callers have already added the gold. The text is looked up again at each step, and
// done runs even if there is no text, as long as the screen is alive.
void GameOverComponent::CountGold(int from, int to, std::function<void()> done) {
    if (engine::UIText* line = goldLine()) line->setText(goldLineText(from));
    engine::Ref<GameOverComponent> self(this);
    engine::Tweens::value(&entity(), static_cast<float>(from), static_cast<float>(to), GoldCountTime,
                          [self](float value) {
                              GameOverComponent* screen = self.get();
                              engine::UIText* line = screen ? screen->goldLine() : nullptr;
                              if (line) line->setText(goldLineText(static_cast<int>(std::lround(value))));
                          })
        .setEase(engine::Ease::Linear)
        .onComplete([self, to, done = std::move(done)] {
            GameOverComponent* screen = self.get();
            if (!screen) return;
            // Writes the exact integer at the end, since the tween works in floats: 16777217 would
            // come out as 16777216.
            if (engine::UIText* line = screen->goldLine()) line->setText(goldLineText(to));
            done();
        });
}

void GameOverComponent::OnClickDoubleRewardsButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (_goldCount <= 0) return;
    LoadingManager::ShowLoadingPop();
    // The menu button is hidden while the advert is pending. A failed answer brings it back at
    // once, a finished one after the second count.
    show(missionSuccessmainMenuButton, false);
    // The raw this is usable here because RequestRewardedVideo checks that the screen is alive
    // before it calls the answer.
    RequestRewardedVideo([this](bool finished, const std::string& error) {
        LoadingManager::ClearLoading();
        if (!finished) {
            PopUpManager::ShowPopUpOk(nullptr, error, true);
            show(missionSuccessmainMenuButton, true);
            return;
        }
        show(doubleRewardsButton, false);
        // The first share was added in MissionSuccess, so only the same amount again is due. With
        // 30 gold, this adds 30 and the line counts from 30 to 60.
        GoldManager::AddReward(_goldCount);
        SoundManager::PlaySfx(EnumSound::SfxGainCoin);
        const int awarded = _goldCount;
        _goldCount = awarded * 2;
        CountGold(awarded, _goldCount, [self = engine::Ref<GameOverComponent>(this)] {
            if (GameOverComponent* screen = self.get()) screen->show(screen->missionSuccessmainMenuButton, true);
        });
    });
}

// ---- failure

void GameOverComponent::MissionFail() {
    show(missionFail, true);
    show(reviveButton, false);
    show(goldReviveButton, false);
    // The tutorial offers no revive and no way to the menu here.
    if (isTutorial()) {
        show(missionFailMainMenuButton, false);
        return;
    }
    show(missionFailMainMenuButton, true);
    // One revive per screen: after it, both revive buttons stay hidden on the next failure.
    if (hasRevived) return;
    show(reviveButton, AdsManager::IsRewardedVideoAdsAvailable());
    show(goldReviveButton, GoldManager::GetGold() >= GoldReviveCost);
}

void GameOverComponent::OnClickReviveButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (hasRevived) return;
    LoadingManager::ShowLoadingPop();
    RequestRewardedVideo([this](bool finished, const std::string& error) {
        LoadingManager::ClearLoading();
        if (!finished) {
            PopUpManager::ShowPopUpOk(nullptr, error, true);
            return;
        }
        Revive();
    });
}

void GameOverComponent::OnClickGoldReviveButton() {
    // Checked again at the click, since the gold may have changed after the button was shown.
    if (hasRevived || !GoldManager::CanAfford(GoldReviveCost)) return;
    GoldManager::AddGold(-GoldReviveCost);
    Revive();
}

void GameOverComponent::Revive() {
    // Also catches an advert answer that arrives after a gold revive, so the player is not revived
    // twice.
    if (hasRevived) return;
    hasRevived = true;
    show(missionFail, false);
    GameManager::SetEnumGameState(EnumGameState::Playing);
    GameOverManager::RevivePlayer(ConstantsManager::LocalPlayerId);
}

void GameOverComponent::OnClickTryAgainButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    if (isTutorial()) {
        TransitionManager::LoadTutorial();
    } else {
        TransitionManager::LoadWorldStage();
    }
}

void GameOverComponent::OnClickMainMenuButton() {
    // Tells the menu to animate its gold; after a doubled reward the count here is the doubled
    // total.
    if (_goldCount > 0) GameManager::SetIsUpdateGoldWithAnimation(true);
    SoundManager::PlaySfx(EnumSound::SfxClick);
    TransitionManager::LoadMenu();
    AdsManager::ShowInterstitialAd();
}

// ---- helpers

void GameOverComponent::RequestRewardedVideo(std::function<void(bool, const std::string&)> onAnswer) {
    // Numbers start above 0, because 0 in _awaitedAdvertRequest means that no answer is awaited.
    // Both fields are set before the advert call, so an immediate answer is matched too.
    const std::uint64_t request = ++_lastAdvertRequest;
    _awaitedAdvertRequest = request;
    engine::Ref<GameOverComponent> self(this);
    AdsManager::ShowRewardedVideoAd([self, request, onAnswer = std::move(onAnswer)](bool finished, const std::string& error) {
        GameOverComponent* screen = self.get();
        // If request 2 was made while 1 was open, the answer to 1 finds 2 awaited and is dropped.
        // A repeated answer to 2 finds 0 and is dropped as well.
        if (!screen || screen->_awaitedAdvertRequest != request) return;
        // Cleared before the answer runs, so a new request made inside it would keep its own
        // number.
        screen->_awaitedAdvertRequest = 0;
        onAnswer(finished, error);
    });
}

// Null for an empty path as well as for a path that finds nothing; show() and goldLine() rely on
// this to skip optional widgets.
engine::Entity* GameOverComponent::widget(const std::string& path) const {
    return path.empty() ? nullptr : entity().find(path);
}

void GameOverComponent::show(const std::string& path, bool isShown) const {
    if (engine::Entity* target = widget(path)) target->setActive(isShown);
}

engine::UIText* GameOverComponent::goldLine() const {
    engine::Entity* line = widget(goldText);
    return line ? line->getComponent<engine::UIText>() : nullptr;
}

void GameOverComponent::bindButton(const std::string& path, void (GameOverComponent::*handler)()) {
    engine::Entity* target = widget(path);
    auto* button = target ? target->getComponent<engine::UIButton>() : nullptr;
    if (!button) {
        engine::Log::warning(entity().path() + ": no button at \"" + path + "\"");
        return;
    }
    // Assigned rather than added, so enabling the screen again does not make one click run the
    // handler twice.
    button->onClick = [self = engine::Ref<GameOverComponent>(this), handler] {
        if (GameOverComponent* screen = self.get()) (screen->*handler)();
    };
}
