/*
 * Drives the game without a window, frame by frame, from calling code. The constructor settles the
 * options, builds the application and registers the components; Start then loads the first scene,
 * and the step and run methods advance it. Time passes only in fixed steps taken on request, and
 * SummaryJson reports on the same application.
 */
#include "game/app/game_session.h"

#include <stdexcept>

#include "engine/app/application.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/application_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/app/app_launcher.h"
#include "game/app/constants_manager.h"
#include "game/app/game_components.h"
#include "game/app/run_summary.h"
#include "game/app/stage_run.h"
#include "game/app/transition_manager.h"
#include "game/player/player_manager.h"

// The options must be final before the Application is built from them. The title scene is filled
// in after PrepareStageRun, so it applies only if the scene is still empty by then. StartStageRun
// comes last because it needs the built application.
GameSession::GameSession(GameCommandLine options) : _options(std::move(options)) {
    engine::ApplicationInfo::setName("Quillfire", "quillfire");
    _options.app.headless = true;
    if (!PrepareStageRun(_options, false)) throw std::runtime_error("the run's options cannot be used together");
    if (_options.app.scene.empty()) _options.app.scene = ConstantsManager::TitleScene;
    AppLauncher::SetCommandLineDebug(_options.debug);
    _app = std::make_unique<engine::Application>(_options.app);
    RegisterGameComponents();
    StartStageRun(*_app, _options);
}

GameSession::~GameSession() = default;

engine::Runtime& GameSession::Runtime() { return _app->runtime(); }

bool GameSession::Start() { return _app->runtime().scenes().loadScene(_options.app.scene); }

void GameSession::StepFrame() {
    _app->runtime().stepFrame(engine::Time::kFixedDeltaTime);
    ++_frames;
}

void GameSession::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame();
}

// Tests done before each step and once more after the last one. With maxFrames 3 that is at most 3
// steps and 4 tests; with 0 nothing is stepped and the current state decides.
bool GameSession::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        StepFrame();
    }
    return done();
}

bool GameSession::RunUntilPlaying(int maxFrames) {
    return RunUntil(
        [this] {
            // The cheap scene and loading tests come first, so the player is looked up only once
            // the game scene is current and no transition is loading.
            if (_app->runtime().scenes().currentSceneName() != ConstantsManager::GameScene) return false;
            if (TransitionManager::IsLoading()) return false;
            if (!PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId)) return false;
            const engine::Entity* soldier = PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId);
            return soldier && soldier->activeInHierarchy();
        },
        maxFrames);
}

std::string GameSession::SummaryJson() { return RunSummaryJson(*_app); }
