#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "engine/core/entity.h"
#include "engine/scene/scene_manager.h"
#include "game/app/boot/game_session.h"
#include "game/app/constants_manager.h"
#include "game/app/popup_component.h"
#include "game/app/popup_ok_component.h"
#include "game/app/popup_yes_no_component.h"
#include "game/app/transition_manager.h"
#include "game/online/login_component.h"
#include "game/online/login_manager.h"
#include "game/online/online_player_data.h"
#include "game/online/online_settings.h"
#include "game/online/service_request.h"
#include "tests/backend/backend_process.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

enum class Step { SaveOnline, LoadOnline, LogInOnly };

// One player's run of the game, as a process of its own: the title, the settings tab's login
// (the social login window answered by --social-user), then the online save or load, each
// question answered Yes. Exits 0 when the run ends as `expectedDialog` says.
class PlayerRun {
public:
    PlayerRun(fs::path dataDir, std::string backend, std::string user, Step step, std::string expectedDialog)
        : _dataDir(std::move(dataDir)), _backend(std::move(backend)), _user(std::move(user)), _step(step),
          _expected(std::move(expectedDialog)) {}

    // In a child process; the exit status says how it went (and the reason is on stderr).
    int RunInChild() const {
        std::cout.flush();
        const pid_t child = ::fork();
        if (child == 0) ::_exit(Run());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }

private:
    int Fail(const std::string& why) const {
        std::cerr << "player run (" << _user << "): " << why << std::endl;
        return 1;
    }

    static std::string DialogText() {
        for (const auto& child : PopUpComponent::Instance()->Holder()->children()) {
            if (!child->activeInHierarchy()) continue;
            if (auto* ok = child->getComponent<PopUpOkComponent>()) return ok->Content();
            if (auto* yesNo = child->getComponent<PopUpYesNoComponent>()) return yesNo->Content();
        }
        return "";
    }
    template <class T>
    static T* Dialog() {
        for (const auto& child : PopUpComponent::Instance()->Holder()->children()) {
            if (child->activeInHierarchy()) {
                if (auto* dialog = child->getComponent<T>()) return dialog;
            }
        }
        return nullptr;
    }
    // Frames until `done`; answers come from the backend, so this is bounded by wall time.
    static bool Until(GameSession& session, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            session.StepFrame();
            std::this_thread::yield();
        }
        return true;
    }

    int Run() const {
        GameCommandLine options;
        options.app.headless = true;
        options.app.assetsDir = QUILLFIRE_TEST_ASSETS_DIR;
        options.app.dataDir = (_dataDir / "data").string();
        options.app.configDir = (_dataDir / "config").string();
        options.backend = _backend;
        options.socialUser = _user;
        GameSession session(options);
        if (!session.Start()) return Fail("the title does not load");
        session.StepFrames(5);
        // A player who logged in before is logged in again at start; the button comes after.
        if (!Until(session, [] { return !ServiceRequest::IsAwaited("Login"); })) return Fail("the start-up login did not end");

        OnlineSettings::OnClickLoginButton();
        LoginComponent* window = LoginComponent::FindOrCreate();
        if (!window) return Fail("no login window");
        window->OnClickLoginFacebookButton();
        if (!Until(session, [] { return !ServiceRequest::IsAwaited("SocialLogin") && !ServiceRequest::IsAwaited("Login"); })) {
            return Fail("the login did not end");
        }
        if (_step == Step::LogInOnly) {
            if (LoginManager::IsLoggedIn()) return Fail("logged in");
            return DialogText() == _expected ? 0 : Fail("dialog \"" + DialogText() + "\"");
        }
        if (!LoginManager::IsLoggedIn()) return Fail("not logged in; dialog \"" + DialogText() + "\"");

        const char* flow = _step == Step::SaveOnline ? OnlinePlayerData::SaveFlow : OnlinePlayerData::LoadFlow;
        if (_step == Step::SaveOnline) {
            OnlineSettings::OnClickSaveDataButton();
        } else {
            OnlineSettings::OnClickLoadDataButton();
        }
        auto* question = Dialog<PopUpYesNoComponent>();
        if (!question) return Fail("no question");
        question->OnClickYesButton();
        if (!Until(session, [flow] { return !ServiceRequest::IsAwaited(flow); })) return Fail("no answer");
        if (DialogText() != _expected) return Fail("dialog \"" + DialogText() + "\"");
        if (_step == Step::LoadOnline) {
            Dialog<PopUpOkComponent>()->OnClickOkButton();
            session.StepFrames(60);
            if (session.Runtime().scenes().currentSceneName() != ConstantsManager::TitleScene) return Fail("not at the title");
        }
        return 0;
    }

    fs::path _dataDir;
    std::string _backend;
    std::string _user;
    Step _step;
    std::string _expected;
};

std::string SaveShow(const fs::path& dataDir) {
    const std::string command = std::string("'") + QUILLFIRE_GAME_EXE + "' save show --data-dir '" + (dataDir / "data").string() + "' 2>&1";
    std::string output;
    FILE* out = ::popen(command.c_str(), "r");
    char buffer[4096];
    while (out && ::fgets(buffer, sizeof buffer, out)) output += buffer;
    if (out) ::pclose(out);
    return output;
}

std::string PlayerIdLine(const std::string& shown) {
    const auto start = shown.find("\"PlayerId\"");
    return start == std::string::npos ? "none" : shown.substr(start, shown.find('\n', start) - start);
}

// Two devices and one backend: A saves, B loads the same account's copy and holds A's record;
// a login as another user on A's save is refused and leaves nothing logged in.
void MoveProgressBetweenDevices(const fs::path& root, const std::string& backend) {
    const fs::path a = root / "device-a", b = root / "device-b";
    EXPECT_EQ(PlayerRun(a, backend, "ann", Step::SaveOnline, OnlinePlayerData::Saved).RunInChild(), 0);
    EXPECT_EQ(PlayerRun(b, backend, "ann", Step::LoadOnline, OnlinePlayerData::Loaded).RunInChild(), 0);
    const std::string shownA = SaveShow(a), shownB = SaveShow(b);
    EXPECT_NE(shownA.find("\"PlayerId\""), std::string::npos) << shownA;
    EXPECT_EQ(shownB, shownA);
    EXPECT_EQ(PlayerRun(a, backend, "bo", Step::LogInOnly, LoginManager::DifferentAccountLinked).RunInChild(), 0);
    EXPECT_NE(SaveShow(a).find(PlayerIdLine(shownA)), std::string::npos) << "the save stays linked to A's account";
}

TEST(OnlineSave, ProgressMovesBetweenDevicesThroughAStandaloneBackend) {
    TempFolder root("quillfire_online_save");
    BackendProcess backend({"--port", "0", "--db", (root.path() / "backend.db").string()});
    ASSERT_GT(backend.Port(), 0) << backend.FirstLine();
    MoveProgressBetweenDevices(root.path(), "http://127.0.0.1:" + std::to_string(backend.Port()));
}

// With no backend named, each game serves one itself on the default port (when nothing answers
// there), over the one database in the user's data home.
TEST(OnlineSave, ProgressMovesBetweenDevicesThroughTheEmbeddedBackend) {
    TempFolder root("quillfire_online_embedded");
    ::setenv("XDG_DATA_HOME", (root.path() / "data-home").string().c_str(), 1);
    MoveProgressBetweenDevices(root.path(), "");
    EXPECT_TRUE(fs::is_regular_file(root.path() / "data-home" / "quillfire-backend" / "backend.db"));
}

}  // namespace
