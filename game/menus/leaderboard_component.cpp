/*
 * Shows one leaderboard at a time and offers its daily reward. A tab press goes through
 * SelectBoard, which resets the reward state and asks LeaderboardManager for the board; the
 * manager later calls back ShowLeaderboard with the entries and ShowReward with its verdict on the
 * day. The reward button needs both that verdict and _hasReward, which ShowPlayerPosition sets
 * from the player's place. Ranks in the entries count from 0, while reward places count from 1.
 */
#include "game/menus/leaderboard_component.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/ui_button.h"
#include "game/app/button_binding.h"
#include "game/app/constants_manager.h"
#include "game/app/sound_manager.h"
#include "game/app/widget_lookup.h"
#include "game/menus/leaderboard_item_component.h"
#include "game/menus/leaderboard_manager.h"
#include "game/online/login_manager.h"
#include "game/persistence/player_data_manager.h"

void LeaderboardComponent::read(engine::FieldReader& reader) {
    reader.field("leaderboardButtons", leaderboardButtons);
    reader.field("scrollRect", scrollRect);
    reader.field("playerLeaderboardItemComponent", playerLeaderboardItemComponent);
    reader.field("leaderboardRewardButton", leaderboardRewardButton);
    reader.field("leaderboardRewardText", leaderboardRewardText);
}

void LeaderboardComponent::onCreate() {
    LeaderboardManager::SetLeaderboardComponent(engine::Ref<ILeaderboardComponent>(this));
    engine::Ref<LeaderboardComponent> self(this);
    auto bind = [&](const std::string& path, void (LeaderboardComponent::*handler)()) {
        if (path.empty()) return;
        BindButtonClick(entity(), path, [self, handler] {
            if (LeaderboardComponent* panel = self.get()) (panel->*handler)();
        });
    };
    // The order must match leaderboardButtons and the index constants, because UpdateButton finds
    // the selected tab by its position in that list.
    void (LeaderboardComponent::*tabs[])() = {&LeaderboardComponent::OnClickEnemyKillsButton,
                                              &LeaderboardComponent::OnClickRescuesButton,
                                              &LeaderboardComponent::OnClickCoinsButton};
    // Paths beyond the three handlers stay unbound, and a shorter list leaves the last tabs out.
    for (std::size_t i = 0; i < leaderboardButtons.size() && i < std::size(tabs); ++i) bind(leaderboardButtons[i], tabs[i]);
    bind(leaderboardRewardButton, &LeaderboardComponent::OnClickLeaderboardRewardButton);
}

void LeaderboardComponent::StartLeaderboard() { SelectBoard(EnemyKillsIndex, ConstantsManager::EnemyKillsLeaderboard); }

void LeaderboardComponent::OnClickEnemyKillsButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    SelectBoard(EnemyKillsIndex, ConstantsManager::EnemyKillsLeaderboard);
}

void LeaderboardComponent::OnClickRescuesButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    SelectBoard(RescuesIndex, ConstantsManager::RescuesLeaderboard);
}

void LeaderboardComponent::OnClickCoinsButton() {
    SoundManager::PlaySfx(EnumSound::SfxClick);
    SelectBoard(CoinsIndex, ConstantsManager::CoinsLeaderboard);
}

// The previous board's reward is withdrawn first, so it cannot be collected while the new list is
// on its way. Name and reward key are set before the request because ShowPlayerPosition reads them
// when the list arrives.
void LeaderboardComponent::SelectBoard(int index, const char* name) {
    _hasReward = false;
    SetRewardButton(false);
    UpdateButton(index);
    _leaderboardName = name;
    _enumPlayerDetails = LeaderboardManager::RewardKeyOf(name);
    LeaderboardManager::ShowLeaderboard(name);
}

void LeaderboardComponent::UpdateButton(int index) {
    for (std::size_t i = 0; i < leaderboardButtons.size(); ++i) {
        if (auto* button = FindWidget<engine::UIButton>(entity(), leaderboardButtons[i])) {
            // The selected tab is the disabled one, so it cannot be pressed again while its board
            // is shown.
            button->interactable = static_cast<int>(i) != index;
        }
    }
}

void LeaderboardComponent::HideLeaderboards() {
    engine::Entity* content = FindWidgetEntity(entity(), scrollRect);
    if (!content) return;
    // Hides every child, not just the ones about to be filled: after a list of 10, a list of 4
    // would otherwise leave six old rows visible.
    for (const auto& row : content->children()) row->setActive(false);
}

void LeaderboardComponent::ShowLeaderboard(const std::vector<LeaderboardModel>& list) {
    ShowPlayerPosition(list);
    HideLeaderboards();
    engine::Entity* content = FindWidgetEntity(entity(), scrollRect);
    if (!content) return;
    const std::string playerId = LoginManager::GetBackendPlayerId();
    // The shortest of list, ShownRows and existing row entities sets the end: 25 entries on a
    // content with 8 rows fill 8.
    for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(ShownRows) && i < content->childCount(); ++i) {
        engine::Entity* row = content->child(i);
        if (auto* item = row->getComponent<LeaderboardItemComponent>()) {
            item->SetLeaderboardItemComponent(list[i].Name, list[i].Rank, list[i].Value, list[i].Id == playerId);
        }
        row->setActive(true);
    }
}

// Fills the pinned row and decides whether the player's place earns a reward. The day is left to
// CheckLeaderboardReward.
void LeaderboardComponent::ShowPlayerPosition(const std::vector<LeaderboardModel>& list) {
    const std::string playerId = LoginManager::GetBackendPlayerId();
    auto* pinned = FindWidget<LeaderboardItemComponent>(entity(), playerLeaderboardItemComponent);
    const auto own = std::find_if(list.begin(), list.end(), [&](const LeaderboardModel& entry) { return entry.Id == playerId; });
    if (own == list.end()) {
        // Not on the page that came back: outside the rewarded places.
        if (pinned) pinned->SetUnrankedPlayer(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerName),
                                              LeaderboardManager::ValueOf(_leaderboardName));
        _hasReward = false;
        ShowReward(false);
        return;
    }
    if (pinned) pinned->SetLeaderboardItemComponent(own->Name, own->Rank, own->Value, true);
    // Rank 9 is place 10 and still rewarded; rank 10 is place 11 and is not.
    if (own->Rank + 1 > RewardedPlaces) {
        _hasReward = false;
    } else {
        _hasReward = true;
        _reward = LeaderboardManager::GetLeaderboardReward(own->Rank + 1);
        SetWidgetText(entity(), leaderboardRewardText, std::to_string(_reward));
    }
    // Must come after _hasReward is set, since the manager can call ShowReward before this call
    // returns. For an unrewarded place the answer changes nothing, as ShowReward also requires
    // _hasReward.
    LeaderboardManager::CheckLeaderboardReward(_enumPlayerDetails);
}

void LeaderboardComponent::ShowReward(bool isShow) { SetRewardButton(_hasReward && isShow); }

void LeaderboardComponent::SetRewardButton(bool interactable) {
    if (auto* button = FindWidget<engine::UIButton>(entity(), leaderboardRewardButton)) button->interactable = interactable;
}

// _hasReward stays true after a press; it is the disabled button, and the manager's own check per
// key, that hold back a second collection.
void LeaderboardComponent::OnClickLeaderboardRewardButton() {
    if (!_hasReward) return;
    SoundManager::PlaySfx(EnumSound::SfxClick);
    // Board, key and amount are those of this press; the button stays off until the answer.
    SetRewardButton(false);
    LeaderboardManager::CollectLeaderboardReward(_leaderboardName, _enumPlayerDetails, _reward);
}
