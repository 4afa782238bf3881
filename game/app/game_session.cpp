#include "game/app/game_session.h"

#include <stdexcept>

#include "engine/app/application.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/app/app_launcher.h"
#include "game/app/constants_manager.h"
#include "game/app/game_components.h"
#include "game/app/run_summary.h"
#include "game/app/stage_run.h"
#include "game/app/transition_manager.h"
#include "game/player/player_manager.h"

GameSession::GameSession(GameCommandLine options) : options_(std::move(options)) {
    options_.app.headless = true;
    if (!PrepareStageRun(options_, false)) throw std::runtime_error("the run's options cannot be used together");
    if (options_.app.scene.empty()) options_.app.scene = ConstantsManager::TitleScene;
    AppLauncher::SetCommandLineDebug(options_.debug);
    app_ = std::make_unique<engine::Application>(options_.app);
    RegisterGameComponents();
    StartStageRun(*app_, options_);
}

GameSession::~GameSession() = default;

engine::Runtime& GameSession::Runtime() { return app_->runtime(); }

bool GameSession::Start() { return app_->runtime().scenes().loadScene(options_.app.scene); }

void GameSession::StepFrame() {
    app_->runtime().stepFrame(engine::Time::kFixedDeltaTime);
    ++frames_;
}

void GameSession::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame();
}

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
            if (app_->runtime().scenes().currentSceneName() != ConstantsManager::GameScene) return false;
            if (TransitionManager::IsLoading()) return false;
            if (!PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId)) return false;
            const engine::Entity* soldier = PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId);
            return soldier && soldier->activeInHierarchy();
        },
        maxFrames);
}

std::string GameSession::SummaryJson() { return RunSummaryJson(*app_); }
