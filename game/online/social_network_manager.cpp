#include "game/online/backend_manager.h"
#include "game/online/http_json_client.h"
#include "game/online/local_social_network.h"
#include "game/online/social_network.h"

namespace {
struct State {
    std::shared_ptr<ISocialNetwork> network;
    std::string automaticChoice;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

ISocialNetwork& SocialNetworkManager::Get() {
    if (!state().network) {
        // The local social network is served beside the game backend.
        auto address = ServiceAddress::Parse(BackendManager::Address()).value_or(ServiceAddress{"127.0.0.1", 1});
        auto local = std::make_shared<LocalSocialNetwork>(address);
        if (auto start = BackendManager::StartWhenAbsent()) {
            local->SetStartWhenAbsent([start](const ServiceAddress& at) { return at.IsLoopback() && start(at.host, at.port); });
        }
        state().network = local;
    }
    return *state().network;
}

void SocialNetworkManager::Set(std::shared_ptr<ISocialNetwork> network) { state().network = std::move(network); }

void SocialNetworkManager::SetAutomaticChoice(const std::string& choice) { state().automaticChoice = choice; }

const std::string& SocialNetworkManager::AutomaticChoice() { return state().automaticChoice; }

void SocialNetworkManager::ResetForTests() { state() = State{}; }
