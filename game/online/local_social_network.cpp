/*
 * Logs the player in to the social network over HTTP and keeps the access token, in memory and in
 * a session file, for sharing and app requests. Init loads a kept token; a login comes from the
 * automatic choice or from a pick in the dialog, and both end in LogInAs, which stores the new
 * token. Answers arrive on the client's worker thread and are posted to the main thread before
 * they touch this object or reach a caller's callback. Init and the login steps hold the object
 * weakly, so it must be owned by a shared_ptr.
 */
#include "game/online/local_social_network.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "game/online/main_thread.h"
#include "game/online/social_login_dialog_component.h"

namespace {
using Json = nlohmann::json;

// Without a token the call is still made, just with no Authorization header.
HttpJsonClient::Headers Bearer(const std::optional<std::string>& token) {
    if (!token) return {};
    return {{"Authorization", "Bearer " + *token}};
}
}  // namespace

LocalSocialNetwork::LocalSocialNetwork(ServiceAddress address) : _client(std::make_shared<HttpJsonClient>(std::move(address))) {}

std::string LocalSocialNetwork::SessionPath() const {
    return (std::filesystem::path(engine::Paths::configPath()) / SessionFileName).string();
}

void LocalSocialNetwork::LoadSession() {
    std::ifstream file(SessionPath());
    if (!file) return;
    // With false as the last argument, broken text gives a discarded value instead of throwing;
    // that is not an object, so the file is deleted like one without a token.
    const Json stored = Json::parse(file, nullptr, false);
    if (!stored.is_object() || !stored.contains("accessToken") || !stored["accessToken"].is_string()) {
        ForgetStoredSession();
        return;
    }
    // Whether it is still good is the network's to say (by its clock, not the device's).
    _accessToken = stored["accessToken"].get<std::string>();
}

// Writes a temporary file beside the session file and renames it into place, so the session file
// itself is not opened for writing. LoadSession reads back only the token, not expiresAt.
void LocalSocialNetwork::StoreSession(const std::string& token, const std::string& expiresAt) {
    const std::string path = SessionPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string temporary = path + ".tmp";
    {
        // Made readable by the user only before anything is written into it.
        std::ofstream(temporary, std::ios::trunc).close();
        ::chmod(temporary.c_str(), S_IRUSR | S_IWUSR);
        // Reopening with trunc empties the file but keeps its mode, so the token is written under
        // the access set by chmod.
        std::ofstream file(temporary, std::ios::trunc);
        file << Json{{"accessToken", token}, {"expiresAt", expiresAt}}.dump();
        if (!file) {
            engine::Log::warning("The social network login could not be kept for the next run");
            return;
        }
    }
    // The block above has closed the stream, and so flushed it, before the rename. A failed rename
    // leaves an earlier session file as it was.
    std::error_code ignored;
    std::filesystem::rename(temporary, path, ignored);
}

void LocalSocialNetwork::ForgetStoredSession() {
    std::error_code ignored;
    std::filesystem::remove(SessionPath(), ignored);
}

void LocalSocialNetwork::Init(std::function<void()> onInitComplete) {
    LoadSession();
    MainThreadPost post = MainThreadPoster();
    // If the object is gone when this runs, the flag is not set and onInitComplete is not called.
    post([self = weak_from_this(), onInitComplete] {
        auto network = self.lock();
        if (!network) return;
        network->_initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

void LocalSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  std::function<void(SocialLoginResult)> onResult) {
    const std::string& choice = SocialNetworkManager::AutomaticChoice();
    if (choice == CancelChoice) {
        // The first field marks a cancelled login, which carries neither error text nor a token.
        MainThreadPoster()([onResult] { onResult(SocialLoginResult{true, "", std::nullopt}); });
        return;
    }
    if (!choice.empty()) {
        LogInAs(choice, permissions, std::move(onResult));
        return;
    }
    // The window lists the network's test users; a pick logs in as that user.
    MainThreadPost post = MainThreadPoster();
    _client->Get("/social/v1/test-users", {}, [self = weak_from_this(), post, permissions, onResult](BackendResult<Json> answer) {
        post([self, answer = std::move(answer), permissions, onResult]() mutable {
            if (!answer.Ok()) {
                onResult(SocialLoginResult{false, answer.Failure.ErrorMessage, std::nullopt});
                return;
            }
            std::vector<SocialLoginChoice> users;
            // A missing "users" list counts as empty, so the dialog still opens, with no one to
            // pick.
            for (const Json& user : answer.Value->value("users", Json::array())) {
                users.push_back({user.value("id", std::string()), user.value("name", std::string())});
            }
            SocialLoginDialogComponent::Open(users, [self, permissions, onResult](const std::string& picked) {
                auto network = self.lock();
                // An empty pick is reported as a cancelled login, and so is a pick made after the
                // network object has gone.
                if (picked.empty() || !network) {
                    onResult(SocialLoginResult{true, "", std::nullopt});
                } else {
                    network->LogInAs(picked, permissions, onResult);
                }
            });
        });
    });
}

void LocalSocialNetwork::LogInAs(const std::string& user, const std::vector<std::string>& permissions,
                                 std::function<void(SocialLoginResult)> onResult) {
    MainThreadPost post = MainThreadPoster();
    _client->Post("/social/v1/login", Json{{"user", user}, {"permissions", permissions}}, {},
                  [self = weak_from_this(), post, onResult](BackendResult<Json> answer) {
                      post([self, answer = std::move(answer), onResult] {
                          if (!answer.Ok()) {
                              onResult(SocialLoginResult{false, answer.Failure.ErrorMessage, std::nullopt});
                              return;
                          }
                          const std::string token = answer.Value->value("accessToken", std::string());
                          if (token.empty()) {
                              onResult(SocialLoginResult{false, "The social network gave no login", std::nullopt});
                              return;
                          }
                          // If the object is gone, the token still reaches the caller but is
                          // neither kept in memory nor written to disk.
                          if (auto network = self.lock()) {
                              network->_accessToken = token;
                              network->StoreSession(token, answer.Value->value("expiresAt", std::string()));
                          }
                          onResult(SocialLoginResult{false, "", token});
                      });
                  });
}

void LocalSocialNetwork::LogOut() {
    // Bearer copies the token before the reset below, and no callback is given, so the local login
    // ends without waiting for the network's answer.
    if (_accessToken) _client->Post("/social/v1/logout", Json::object(), Bearer(_accessToken), nullptr);
    _accessToken.reset();
    ForgetStoredSession();
}

void LocalSocialNetwork::ShareLink(const std::string& link, std::function<void(bool, std::string)> onResult) {
    MainThreadPost post = MainThreadPoster();
    _client->Post("/social/v1/share", Json{{"link", link}}, Bearer(_accessToken), [post, onResult](BackendResult<Json> answer) {
        post([answer = std::move(answer), onResult] {
            if (onResult) onResult(answer.Ok(), answer.Ok() ? "" : answer.Failure.ErrorMessage);
        });
    });
}

void LocalSocialNetwork::AppRequest(const std::string& message, std::function<void(SocialAppRequestResult)> onResult) {
    MainThreadPost post = MainThreadPoster();
    // No recipients given: the network's dialog invites the player's friends.
    _client->Post("/social/v1/app-request", Json{{"message", message}}, Bearer(_accessToken),
                  [post, onResult](BackendResult<Json> answer) {
                      // A successful answer with no "to" list, or an empty one, leaves both To and
                      // Error at their defaults.
                      SocialAppRequestResult result;
                      if (!answer.Ok()) {
                          result.Error = answer.Failure.ErrorMessage;
                      } else if (auto to = answer.Value->find("to"); to != answer.Value->end() && to->is_array() && !to->empty()) {
                          std::string joined;
                          for (const Json& id : *to) {
                              // Ids that are not strings are skipped: ["12", 7, "15"] gives
                              // "12,15".
                              if (!id.is_string()) continue;
                              joined += (joined.empty() ? "" : ",") + id.get<std::string>();
                          }
                          result.To = joined;
                      }
                      post([result = std::move(result), onResult] {
                          if (onResult) onResult(result);
                      });
                  });
}
