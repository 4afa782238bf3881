/*
 * Runs a complete GameSession inside the test process, with its data and config in a temporary
 * folder, and lets a test play it frame by frame. Launch must come first, because the scene,
 * character and dialog helpers all read the live session it creates. A test then steps until a
 * condition holds, looks at what the game shows, and checks what the fake service was asked for.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_button.h"
#include "game/app/boot/game_session.h"
#include "game/app/constants_manager.h"
#include "game/app/popup_ok_component.h"
#include "game/app/transition_manager.h"
#include "game/arena/multiplayer_character_component.h"
#include "game/arena/multiplayer_service_manager.h"
#include "game/arena/network_view_manager.h"
#include "tests/arena/fake_multiplayer_service.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

// The whole game in this process, headless on the fixed step, started as
// `--scene MultiplayerScene` does (the title, then the lobby), on a fake multiplayer service.
class ArenaSessionTest : public ::testing::Test {
protected:
    static constexpr int FramesPerSecond = 60;

    void SetUp() override { CaptureLog(log); }
    void TearDown() override {
        // The session goes first, while the service is still installed and the log still captured,
        // so whatever it does on its way out finds both.
        session.reset();
        MultiplayerServiceManager::Shutdown();
        StopCapturingLog();
    }

    // On the fake service unless another is given.
    GameSession& Launch(std::shared_ptr<IMultiplayerService> onService = nullptr) {
        GameCommandLine options;
        options.app.dataDir = (folder.path() / "data").string();
        options.app.configDir = (folder.path() / "config").string();
        options.app.assetsDir = QUILLFIRE_TEST_ASSETS_DIR;
        options.app.scene = ConstantsManager::MultiplayerScene;
        session = std::make_unique<GameSession>(options);
        // The service has to be in place before Start, which brings up the scenes that use it.
        MultiplayerServiceManager::SetService(onService ? onService : service);
        EXPECT_TRUE(session->Start());
        return *session;
    }

    const std::string& Scene() { return session->Runtime().scenes().currentSceneName(); }
    // The name alone is not enough: a transition may still be loading under it.
    bool InScene(const char* name) { return Scene() == name && !TransitionManager::IsLoading(); }
    bool RunUntilIn(const char* name, int maxFrames = 10 * FramesPerSecond) {
        return session->RunUntil([&] { return InScene(name); }, maxFrames);
    }

    // This device's character, once the service has made it.
    MultiplayerCharacterComponent* Character(const std::string& owner) {
        // The first view of this owner decides. The result is null when the owner has no view, and
        // also when that view's entity carries no character component.
        for (NetworkViewComponent* view : NetworkViewManager::Views()) {
            if (view->OwnerUserId() == owner) return view->entity().getComponent<MultiplayerCharacterComponent>();
        }
        return nullptr;
    }
    bool RunUntilSpawned(int maxFrames = 5 * FramesPerSecond) {
        return session->RunUntil([&] { return Character(service->userId) != nullptr; }, maxFrames);
    }

    PopUpOkComponent* Dialog() {
        for (const auto& root : session->Runtime().roots()) {
            if (auto* dialog = root->getComponentInChildren<PopUpOkComponent>()) return dialog;
        }
        return nullptr;
    }
    // Presses OK on the dialog as the player's tap would; false when none is shown.
    bool PressOk() {
        PopUpOkComponent* dialog = Dialog();
        engine::Entity* ok = dialog ? dialog->entity().find(dialog->okButton) : nullptr;
        auto* button = ok ? ok->getComponent<engine::UIButton>() : nullptr;
        if (!button) return false;
        button->submit();
        return true;
    }

    // Another device's character, made as the relay reports it.
    NetworkObjectModel Other(std::uint32_t viewId = 50, const std::string& owner = "bob") {
        // View id 50 stays clear of the ids the fake hands out itself, which count up from 1.
        NetworkObjectModel object;
        object.viewId = viewId;
        object.ownerUserId = owner;
        object.templateName = "MultiplayerCharacter";
        object.position = {18.0f, 5.1f};
        return object;
    }

    int Count(const std::string& asked) const {
        // Whole entries are compared, so a room creation is counted as "Create default", not
        // "Create".
        return static_cast<int>(std::count(service->asked.begin(), service->asked.end(), asked));
    }

    TempFolder folder{"quillfire_arena"};
    std::shared_ptr<FakeMultiplayerService> service = std::make_shared<FakeMultiplayerService>();
    std::unique_ptr<GameSession> session;
    LoggedLines log;
};
