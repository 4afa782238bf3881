/*
 * Carries the player data to and from the backend in two flows, each in stages: a question, a
 * check of the login, then a request whose answer arrives in a lambda. Time passes while the
 * question is open, so the busy test is repeated after Yes, where the login is tested too. A save
 * compares the stored PlayerId with the logged-in account before it uploads. A load makes that
 * comparison on the downloaded record, and the local data is replaced only once it passes.
 */
#include "game/online/online_player_data.h"

#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/app/popup_manager.h"
#include "game/app/transition_manager.h"
#include "game/online/backend_manager.h"
#include "game/online/login_manager.h"
#include "game/online/online_requester.h"
#include "game/persistence/player_data_manager.h"

namespace {
// ServiceRequest::Send would accept a second request of the same flow and then drop the first
// one's answer, so callers ask here first and leave the running request alone.
bool Busy(const char* flow) {
    if (!ServiceRequest::IsAwaited(flow)) return false;
    engine::Log::info(std::string(flow) + " is already under way");
    return true;
}

void ShowBackendError(const BackendError& error) {
    // An empty ErrorMessage makes the dialog fall back to ErrorName; the log gets the full report
    // either way.
    PopUpManager::ShowPopUpOk(nullptr, error.ErrorMessage.empty() ? error.ErrorName : error.ErrorMessage, true);
    engine::Log::warning("Backend error: " + error.GenerateErrorReport());
}

// The PlayerId a downloaded record holds; empty when it has none.
std::string PlayerIdOf(const PlayerDataModel& record) {
    // The first matching entry wins if the record holds several.
    for (const auto& entry : record.PlayerDataDetails) {
        if (entry.EnumPlayerDetails == EnumPlayerDetails::PlayerId) return entry.Value;
    }
    return "";
}
}  // namespace

void OnlinePlayerData::Save() {
    if (Busy(SaveFlow)) return;
    PopUpManager::ShowPopUpYesNo(&OnlinePlayerData::SaveConfirmed, nullptr, SaveQuestion);
}

void OnlinePlayerData::SaveConfirmed() {
    // The flow may have started since the question was put, so the test in Save is not enough.
    if (Busy(SaveFlow)) return;
    if (!LoginManager::IsLoggedIn()) {
        engine::Log::warning("Online save asked for without a login");
        return;
    }
    const std::string backendPlayerId = LoginManager::GetBackendPlayerId();
    const std::string stored = PlayerDataManager::GetValue(EnumPlayerDetails::PlayerId);
    // A record without a PlayerId takes this account's id before SaveData builds the JSON. One
    // that holds "A" while "B" is logged in stops with a dialog, and nothing is sent.
    if (stored.empty()) {
        PlayerDataManager::SetValue(EnumPlayerDetails::PlayerId, backendPlayerId);
    } else if (stored != backendPlayerId) {
        PopUpManager::ShowPopUpOk(nullptr, NotMatchingOnline, true);
        return;
    }
    SaveData();
}

void OnlinePlayerData::SaveData() {
    const std::string json = PlayerDataManager::GetPlayerDataJson();
    // Failures come by two routes. A refusal by the backend is a result that is not Ok and is
    // handled below; a provider that throws or calls Fail ends in ServiceRequest::ShowError,
    // because no onError is given.
    ServiceRequest::Send<BackendResult<ServiceDone>>(
        SaveFlow, OnlineRequesterComponent::Get(), EnumRequestStart::FromButton,
        [json](ServiceReply<BackendResult<ServiceDone>> reply) {
            BackendManager::GetService().UpdateUserData({{ConstantsManager::CloudPlayerDataKey, json}}, reply);
        },
        [](OnlineRequesterComponent&, BackendResult<ServiceDone> result) {
            if (result.Ok()) {
                PopUpManager::ShowPopUpOk(nullptr, Saved, true);
            } else {
                ShowBackendError(result.Failure);
            }
        });
}

void OnlinePlayerData::Load() {
    if (Busy(LoadFlow)) return;
    PopUpManager::ShowPopUpYesNo(&OnlinePlayerData::LoadConfirmed, nullptr, LoadQuestion);
}

void OnlinePlayerData::LoadConfirmed() {
    if (Busy(LoadFlow)) return;
    if (!LoginManager::IsLoggedIn()) {
        engine::Log::warning("Online load asked for without a login");
        return;
    }
    const std::string backendPlayerId = LoginManager::GetBackendPlayerId();
    ServiceRequest::Send<BackendResult<GetUserDataResult>>(
        LoadFlow, OnlineRequesterComponent::Get(), EnumRequestStart::FromButton,
        [backendPlayerId](ServiceReply<BackendResult<GetUserDataResult>> reply) {
            BackendManager::GetService().GetUserData(backendPlayerId, reply);
        },
        [](OnlineRequesterComponent&, BackendResult<GetUserDataResult> result) {
            if (!result.Ok()) {
                ShowBackendError(result.Failure);
                return;
            }
            const auto& data = result.Value->Data;
            // Data can itself be absent, so it is tested before the key is looked up; the `at`
            // below relies on both tests.
            const bool hasCopy = data && data->contains(ConstantsManager::CloudPlayerDataKey);
            if (!hasCopy) {
                PopUpManager::ShowPopUpOk(nullptr, NoDataOnline, true);
                return;
            }
            AdoptOnlineData(data->at(ConstantsManager::CloudPlayerDataKey).Value);
        });
}

void OnlinePlayerData::AdoptOnlineData(const std::string& json) {
    std::shared_ptr<PlayerDataModel> record;
    try {
        // Decoding first is a trial: text that throws here never reaches SetPlayerDataJson.
        record = PlayerDataManager::DecodePlayerDataJson(json);
    } catch (const std::exception& error) {
        engine::Log::warning(std::string("Online player data refused: ") + error.what());
        PopUpManager::ShowPopUpOk(nullptr, UnreadableOnline, true);
        return;
    }
    const std::string owner = PlayerIdOf(*record);
    // A record without a PlayerId is accepted for any account. The login is read again here, so
    // the comparison is with the account logged in when the answer arrives, which may differ from
    // the one that asked.
    if (!owner.empty() && owner != LoginManager::GetBackendPlayerId()) {
        engine::Log::warning("Online player data refused: it names another account");
        PopUpManager::ShowPopUpOk(nullptr, OtherAccountOnline, true);
        return;
    }
    try {
        PlayerDataManager::SetPlayerDataJson(json);
    } catch (const std::exception& error) {
        // The store keeps the local data when it cannot write the loaded one.
        engine::Log::warning(std::string("Online player data not stored: ") + error.what());
        PopUpManager::ShowPopUpOk(nullptr, std::string("Failed to load player data: ") + error.what(), true);
        return;
    }
    PopUpManager::ShowPopUpOk(&OnlinePlayerData::OnSuccessfulLoadData, Loaded, true);
}

void OnlinePlayerData::OnSuccessfulLoadData() { TransitionManager::LoadTitle(); }
