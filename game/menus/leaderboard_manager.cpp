/*
 * Runs the leaderboard exchange with the backend and the collection of daily rewards.
 * ShowLeaderboard first posts the player's own value, then OnUpdateStatistics fetches the list and
 * OnGetLeaderboard hands it to the registered panel. The panel in turn calls
 * CheckLeaderboardReward and, on a press, CollectLeaderboardReward, both of which judge the day by
 * server time. Answers arrive later, so callbacks carry the board name they were asked for and
 * compare it with leaderboardName, the board requested last.
 */
#include "game/menus/leaderboard_manager.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/loading_manager.h"
#include "game/app/popup_manager.h"
#include "game/app/sound_manager.h"
#include "game/armory/database_query_manager.h"
#include "game/online/backend_manager.h"
#include "game/online/online_requester.h"
#include "game/online/server_time_manager.h"
#include "game/online/service_request.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/player_data_time.h"
#include "game/stage/gold_manager.h"

namespace {
// May be empty or refer to a panel that is gone, so each use goes through Panel() and tests for
// null.
engine::Ref<ILeaderboardComponent> leaderboardComponent;
std::string leaderboardName;
// Reward keys whose collection waits for the backend's clock: one collection per board at once.
std::set<EnumPlayerDetails> collecting;

void ShowReportedError(const std::string& error) {
    LoadingManager::ClearLoading();
    PopUpManager::ShowPopUpOk(nullptr, error, true);
}
}  // namespace

void LeaderboardManager::SetLeaderboardComponent(engine::Ref<ILeaderboardComponent> component) {
    leaderboardComponent = component;
}

ILeaderboardComponent* LeaderboardManager::Panel() { return leaderboardComponent.get(); }

const std::string& LeaderboardManager::GetLeaderboardName() { return leaderboardName; }

// Reads the local figure behind a board; a name that matches none gives 0.
int LeaderboardManager::ValueOf(const std::string& name) {
    if (name == ConstantsManager::EnemyKillsLeaderboard) return PlayerDataManager::GetInt(EnumPlayerDetails::TotalEnemyKills);
    if (name == ConstantsManager::RescuesLeaderboard) return PlayerDataManager::GetInt(EnumPlayerDetails::TotalRescues);
    if (name == ConstantsManager::CoinsLeaderboard) return GoldManager::GetGold();
    return 0;
}

// Any name other than rescues or coins falls to the kills key.
EnumPlayerDetails LeaderboardManager::RewardKeyOf(const std::string& name) {
    if (name == ConstantsManager::RescuesLeaderboard) return EnumPlayerDetails::DailyLeaderboardRescuesRewardTime;
    if (name == ConstantsManager::CoinsLeaderboard) return EnumPlayerDetails::DailyLeaderboardCoinsRewardTime;
    return EnumPlayerDetails::DailyLeaderboardKillsRewardTime;
}

// Posting comes before fetching so that the list can include the value just sent. A balance of -50
// goes out as 0.
void LeaderboardManager::ShowLeaderboard(const std::string& name) {
    leaderboardName = name;
    // The backend keeps no negative statistic; a balance below zero is posted as none.
    const std::int64_t value = std::max(ValueOf(name), 0);
    ServiceRequest::Send<BackendResult<ServiceDone>>(
        LeaderboardFlow, OnlineRequesterComponent::Get(), EnumRequestStart::FromButton,
        [name, value](ServiceReply<BackendResult<ServiceDone>> reply) {
            BackendManager::GetService().UpdatePlayerStatistics({{name, value}}, reply);
        },
        [name](OnlineRequesterComponent&, BackendResult<ServiceDone> result) {
            if (result.Ok()) {
                OnUpdateStatistics(name);
            } else {
                OnErrorUpdateStatistics(result.Failure.GenerateErrorReport());
            }
        },
        [](OnlineRequesterComponent&, const std::string& error) { OnErrorUpdateStatistics(error); });
}

void LeaderboardManager::OnUpdateStatistics(const std::string& name) {
    // The player has moved to another board meanwhile; that board's own request fetches its list.
    if (name != leaderboardName) return;
    ServiceRequest::Send<BackendResult<GetLeaderboardResult>>(
        LeaderboardFlow, OnlineRequesterComponent::Get(), EnumRequestStart::FromButton,
        [name](ServiceReply<BackendResult<GetLeaderboardResult>> reply) {
            // No count: the backend's default page.
            BackendManager::GetService().GetLeaderboard(name, 0, 0, reply);
        },
        [name](OnlineRequesterComponent&, BackendResult<GetLeaderboardResult> result) {
            if (result.Ok()) {
                // Value is read only on the Ok path.
                OnGetLeaderboard(name, *result.Value);
            } else {
                OnErrorGetLeaderboard(result.Failure.GenerateErrorReport());
            }
        },
        [](OnlineRequesterComponent&, const std::string& error) { OnErrorGetLeaderboard(error); });
}

void LeaderboardManager::OnErrorUpdateStatistics(const std::string& error) { ShowReportedError(error); }

void LeaderboardManager::OnErrorGetLeaderboard(const std::string& error) { ShowReportedError(error); }

void LeaderboardManager::OnGetLeaderboard(const std::string& name, const GetLeaderboardResult& result) {
    // Comes before the name check, so that an answer for a board already left still ends the
    // loading display.
    LoadingManager::ClearLoading();
    if (name != leaderboardName) return;
    std::vector<LeaderboardModel> list;
    list.reserve(result.Leaderboard.size());
    for (const PlayerLeaderboardEntry& entry : result.Leaderboard) {
        // Position is passed on unchanged, counting from 0; the panel and its rows add the 1.
        list.push_back({entry.PlayerId, entry.DisplayName, entry.Position, static_cast<int>(entry.StatValue)});
    }
    if (ILeaderboardComponent* panel = Panel()) panel->ShowLeaderboard(list);
}

// Decides whether the reward of this key may be offered now. No stored time means nothing was
// collected yet, so the offer needs no clock. An unreadable time is logged and the panel is not
// told, which leaves the button as SelectBoard set it: off. A readable time is compared with the
// server's.
void LeaderboardManager::CheckLeaderboardReward(EnumPlayerDetails key) {
    const std::string stored = PlayerDataManager::GetValue(key);
    const std::string name = leaderboardName;
    if (stored.empty()) {
        if (ILeaderboardComponent* panel = Panel(); panel && !IsCollecting(key)) panel->ShowReward(true);
        return;
    }
    if (!TryParsePlayerDataTime(stored)) {
        engine::Log::warning("Leaderboard reward time is unreadable: " + stored);
        return;
    }
    ServerTimeManager::GetCurrentTime(
        [key, name, stored](const GetTimeResult& time) {
            // Both conditions can change while the time is fetched: a verdict for another board
            // would switch the wrong button, and one during a collection would turn the button on
            // again.
            if (name != leaderboardName || IsCollecting(key)) return;
            if (ILeaderboardComponent* panel = Panel()) panel->ShowReward(IsDailyRewardAvailable(stored, time.Time));
        },
        nullptr);
}

// rank counts from 1 here, so the caller passes an entry's rank plus 1. A place without a row in
// the table gives 0.
int LeaderboardManager::GetLeaderboardReward(int rank) {
    for (const LeaderboardRewardModel& row : DatabaseQueryManager::GetLeaderboardRewardModels()) {
        if (row.Rank == rank) return row.Reward;
    }
    return 0;
}

bool LeaderboardManager::IsCollecting(EnumPlayerDetails key) { return collecting.contains(key); }

void LeaderboardManager::CollectLeaderboardReward(const std::string& name, EnumPlayerDetails key, int reward) {
    // insert reports false when the key is already waiting, so a second press sends no second
    // request and cannot pay twice. Different boards have different keys and may wait side by
    // side.
    if (!collecting.insert(key).second) return;
    LoadingManager::ShowLoadingPop();
    ServerTimeManager::GetCurrentTime(
        [name, key, reward](const GetTimeResult& time) {
            // Both answers erase the key; if it stayed, this board would refuse each later
            // collection.
            collecting.erase(key);
            LoadingManager::ClearLoading();
            // The day is checked again on the answer: a collection of this day may have been
            // stored meanwhile.
            bool available = true;
            try {
                // The stored time is read anew here, not captured at the press, so that a
                // collection stored in between counts.
                available = IsDailyRewardAvailable(PlayerDataManager::GetValue(key), time.Time);
            } catch (const std::invalid_argument&) {
                // A time that cannot be read pays nothing.
                available = false;
            }
            if (available) {
                GameManager::SetIsUpdateGoldWithAnimation(true);
                // The amount and the new collection time go in one call, and the time is the
                // server's, so the next day check does not depend on the device clock.
                GoldManager::AddReward(reward, {{key, FormatPlayerDataTime(time.Time)}});
                PopUpManager::ShowPopUpOk(nullptr, SuccessfullyReceived + std::to_string(reward) + GoldSuffix, true);
                SoundManager::PlaySfx(EnumSound::SfxGainCoin);
            }
            // Switches the button off whether or not the reward was paid, but only if its board is
            // still the one shown.
            if (ILeaderboardComponent* panel = Panel(); panel && name == leaderboardName) panel->ShowReward(false);
        },
        [key](const BackendError& error) {
            collecting.erase(key);
            ShowReportedError(error.ErrorMessage);
        });
}

// Empties all the state this namespace keeps between calls, so that one test does not see the
// board, panel or pending keys of another.
void LeaderboardManager::ResetForTests() {
    leaderboardComponent = nullptr;
    leaderboardName.clear();
    collecting.clear();
}
