#include "game/online/update_game_manager.h"

#include <charconv>
#include <vector>

#include "engine/platform/application_info.h"
#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/app/popup_manager.h"
#include "game/online/backend_manager.h"
#include "game/online/online_requester.h"

namespace {
constexpr const char* kTitleDataFlow = "TitleData";

std::optional<std::vector<unsigned long long>> Parts(const std::string& version) {
    std::vector<unsigned long long> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        const std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        unsigned long long value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc{} || end != part.data() + part.size()) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}
}  // namespace

std::optional<int> UpdateGameManager::CompareVersions(const std::string& installed, const std::string& minimum) {
    auto a = Parts(installed), b = Parts(minimum);
    if (!a || !b) return std::nullopt;
    const std::size_t count = std::max(a->size(), b->size());
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned long long x = i < a->size() ? (*a)[i] : 0, y = i < b->size() ? (*b)[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void UpdateGameManager::CheckVersion(const std::string& installed, const std::string& minimum) {
    auto order = CompareVersions(installed, minimum);
    if (!order) {
        engine::Log::warning("Version check skipped: cannot compare \"" + installed + "\" with \"" + minimum + "\"");
        return;
    }
    if (*order < 0) PopUpManager::ShowPopUpOk(&UpdateGameManager::UpdateApp, NeedUpdateMessage, false);
}

void UpdateGameManager::CheckUpdate() {
    ServiceRequest::Send<BackendResult<GetTitleDataResult>>(
        kTitleDataFlow, OnlineRequesterComponent::Get(), EnumRequestStart::Quietly,
        [](ServiceReply<BackendResult<GetTitleDataResult>> reply) { BackendManager::GetService().GetTitleData(reply); },
        [](OnlineRequesterComponent&, BackendResult<GetTitleDataResult> result) {
            if (!result.Ok() || !result.Value->Data) return;
            auto found = result.Value->Data->find(VersionKey);
            if (found == result.Value->Data->end()) return;
            CheckVersion(engine::ApplicationInfo::version(), found->second);
        },
        [](OnlineRequesterComponent&, const std::string&) {});
}

std::string UpdateGameManager::StoreUrl() {
    return std::string(ConstantsManager::StoreAddress) + "?id=" + engine::ApplicationInfo::identifier();
}

void UpdateGameManager::UpdateApp() { engine::ApplicationInfo::openUrl(StoreUrl()); }
