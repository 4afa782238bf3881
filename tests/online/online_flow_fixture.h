#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/scene_flow_fixture.h"
#include "game/app/popup_ok_component.h"
#include "game/app/popup_yes_no_component.h"
#include "game/online/backend_manager.h"
#include "game/online/login_manager.h"
#include "game/online/service_request.h"
#include "game/online/social_network.h"
#include "services/backend/backend_host.h"
#include "services/backend/backend_service.h"
#include "services/social/social_network_service.h"
#include "services/common/clock.h"
#include "support/temp_folder.h"

// The game's online flows against a real backend: one on a free loopback port over a SQLite file
// of the test's own, with a clock that moves only when told. The social network's window is
// answered by the headless choice (a test user or "cancel").
class OnlineFlowTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        ServiceRequest::ResetForTests();
        BackendManager::ResetForTests();
        SocialNetworkManager::ResetForTests();
        LoginManager::ResetForTests();
        host = std::make_unique<services::BackendHost>(
            services::OpenSqliteStorage((backendFolder.path() / "backend.db").string()), clock);
        ASSERT_TRUE(host->Start("127.0.0.1", 0));
        ASSERT_TRUE(BackendManager::SetAddress("http://127.0.0.1:" + std::to_string(host->Port())));
        startIn(ConstantsManager::MenuScene);
        LoginManager::Init();
        runtime->runFrames(1);
    }
    void TearDown() override {
        ServiceRequest::ResetForTests();
        LoginManager::ResetForTests();
        SocialNetworkManager::ResetForTests();
        BackendManager::ResetForTests();  // the client's worker ends before the backend does
        host.reset();
        SceneFlowTest::TearDown();
    }

    // Frames until `done` holds; the answers come from the backend's threads, so this waits for
    // them (at most a few seconds of wall time) without sleeping.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runtime->runFrames(1);
            std::this_thread::yield();
        }
        return true;
    }
    // Frames until no request of `flow` is awaited.
    bool settle(const std::string& flow) {
        return runUntil([&] { return !ServiceRequest::IsAwaited(flow); });
    }

    // The dialog on screen: the OK dialog's text, or the Yes/No dialog's; "" when none.
    std::string dialogText() const {
        for (const auto& child : PopUpComponent::Instance()->Holder()->children()) {
            if (!child->activeInHierarchy()) continue;
            if (auto* ok = child->getComponent<PopUpOkComponent>()) return ok->Content();
            if (auto* yesNo = child->getComponent<PopUpYesNoComponent>()) return yesNo->Content();
        }
        return "";
    }
    template <class T>
    T* shownDialog() const {
        for (const auto& child : PopUpComponent::Instance()->Holder()->children()) {
            if (!child->activeInHierarchy()) continue;
            if (auto* dialog = child->getComponent<T>()) return dialog;
        }
        return nullptr;
    }
    void pressYes() {
        auto* dialog = shownDialog<PopUpYesNoComponent>();
        ASSERT_NE(dialog, nullptr);
        dialog->OnClickYesButton();
    }
    void pressOk() {
        auto* dialog = shownDialog<PopUpOkComponent>();
        ASSERT_NE(dialog, nullptr);
        dialog->OnClickOkButton();
    }

    // The login button's whole flow as `user`, until it has ended one way or the other.
    void logInAs(const std::string& user) {
        SocialNetworkManager::SetAutomaticChoice(user);
        LoginManager::Login();
        ASSERT_TRUE(runUntil([] {
            return !ServiceRequest::IsAwaited("SocialLogin") && !ServiceRequest::IsAwaited("Login");
        }));
    }
    // A run of the game that starts again: nothing logged in, the save kept.
    void restartLogin() {
        ServiceRequest::ResetForTests();
        LoginManager::ResetForTests();
        SocialNetworkManager::ResetForTests();
        BackendManager::ResetForTests();
        ASSERT_TRUE(BackendManager::SetAddress("http://127.0.0.1:" + std::to_string(host->Port())));
        LoginManager::Init();
        runtime->runFrames(1);
    }
    // The player id the backend gives `user`'s social account (made if needed).
    std::string accountOf(const std::string& user) {
        const auto login = host->Social().LogIn(user);
        return host->Backend().LoginWithSocialToken(login.accessToken, true).playerId;
    }

    TempFolder backendFolder{"quillfire_online_backend"};
    std::shared_ptr<services::ManualClock> clock =
        std::make_shared<services::ManualClock>(services::FromUnixSeconds(1'750'000'000));
    std::unique_ptr<services::BackendHost> host;
};
