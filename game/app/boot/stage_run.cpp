#include "game/app/boot/stage_run.h"

#include <iostream>
#include <optional>
#include <string>

#include "engine/app/application.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/boot/run_summary.h"
#include "game/app/boot/stage_log.h"
#include "game/app/transition_manager.h"
#include "game/player/autopilot_manager.h"
#include "game/player/input_recording.h"
#include "game/stage/game_over_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/stage/stage_choice.h"

namespace {
std::optional<InputRecordingModel>& replaySlot() {
    static std::optional<InputRecordingModel> replay;
    return replay;
}

// A run that starts in a stage (or the tutorial) without the title's tap. With a UI script
// the autopilot only plays the stages the script reaches.
// --autoplay in the arena plays the arena instead (arena_run.h).
bool DirectStart(const GameCommandLine& options) {
    if (options.arena || options.app.scene == ConstantsManager::MultiplayerScene) return false;
    return options.world > 0 || options.stage > 0 || (options.autoplay && options.uiScript.empty());
}

// The scene a direct start goes to: the tutorial when it is named, else the game scene.
std::string& directSceneSlot() {
    static std::string scene;
    return scene;
}

bool IsStageScene(const std::string& name) {
    return name == ConstantsManager::GameScene || name == ConstantsManager::TutorialScene;
}

// Ends an autopilot run once the stage is over: the end screen has stored a win, or shows a
// loss. The end screen's stars and gold count-up get a moment to finish first.
class StageEndWatch : public engine::IFrameListener {
public:
    static constexpr double SettleSeconds = 2.5;

    void onFrameEnd() override {
        const std::string result = StageResultName();
        const bool over = (result == "success" && GameOverManager::IsResultsStored()) || result == "fail";
        if (!over) {
            _overSince.reset();
            return;
        }
        if (!_overSince) _overSince = engine::Time::time();
        if (engine::Time::time() - *_overSince < SettleSeconds) return;
        if (engine::Application* app = engine::Application::current()) app->requestQuit();
    }

private:
    std::optional<double> _overSince;
};

StageEndWatch& stageEndWatch() {
    static StageEndWatch watch;
    return watch;
}
}  // namespace

bool PrepareStageRun(GameCommandLine& options, bool seedGiven) {
    if (!options.record.empty() && !options.replay.empty()) {
        engine::Log::error("--record and --replay cannot be used together");
        return false;
    }
    if (options.autoplay && !options.replay.empty()) {
        engine::Log::error("--autoplay and --replay cannot be used together");
        return false;
    }
    if (!options.replay.empty()) {
        try {
            replaySlot() = InputRecordingModel::Load(options.replay);
        } catch (const std::exception& e) {
            engine::Log::error(e.what());
            return false;
        }
        const InputRecordingModel& replay = *replaySlot();
        if (options.world <= 0) options.world = replay.world;
        if (options.stage <= 0) options.stage = replay.stage;
        if (!seedGiven) options.app.seed = replay.seed;
        if (options.world != replay.world || options.stage != replay.stage || options.app.seed != replay.seed) {
            engine::Log::warning("The replay was recorded in stage " + std::to_string(replay.world) + "-" +
                                 std::to_string(replay.stage) + " with seed " + std::to_string(replay.seed) +
                                 "; it will not play back the same");
        }
    }
    if (DirectStart(options)) {
        const bool tutorial = options.app.scene == ConstantsManager::TutorialScene && options.world <= 0 &&
                              options.stage <= 0;
        directSceneSlot() = tutorial ? ConstantsManager::TutorialScene : ConstantsManager::GameScene;
        if (options.world <= 0) options.world = 1;
        if (options.stage <= 0) options.stage = 1;
        options.app.scene = ConstantsManager::TitleScene;
    }
    return true;
}

void StartStageRun(engine::Application& app, const GameCommandLine& options) {
    engine::Runtime& runtime = app.runtime();
    StageLog::Start(runtime);
    // Without a window nobody can answer the dialog of a failed load: the run ends, failed.
    static const bool failedLoadsEndHeadlessRuns = [] {
        TransitionManager::AddLoadFailedStep([](const std::string& sceneName, const std::string&) {
            engine::Application* current = engine::Application::current();
            if (!current || !current->options().headless) return;
            engine::Log::error("The run ends: " + sceneName + " could not be loaded");
            current->requestQuit(1);
        });
        return true;
    }();
    (void)failedLoadsEndHeadlessRuns;
    runtime.scenes().addLoadedListener([](const std::string& name) {
        if (!IsStageScene(name)) return;
        try {
            NoteGoldBeforeStage(GoldManager::GetGold());
        } catch (const std::exception& e) {
            engine::Log::warning(std::string("Gold unreadable at the stage start: ") + e.what());
        }
    });
    if (DirectStart(options)) {
        GameManager::SetCurrentWorld(options.world);
        GameManager::SetCurrentStage(options.stage);
        runtime.scenes().addLoadedListener([started = false](const std::string& name) mutable {
            if (started || name != ConstantsManager::TitleScene) return;
            started = true;
            // Start-up that stopped (a broken balance database) ends the run: no stage then.
            if (engine::Application* app = engine::Application::current(); app && app->quitRequested()) return;
            if (directSceneSlot() == ConstantsManager::TutorialScene) {
                // The tutorial is played as the title's tap would start it: its state stays.
                TransitionManager::LoadTutorial();
                return;
            }
            ChooseStage(GameManager::GetCurrentWorld(), GameManager::GetCurrentStage());
            TransitionManager::LoadWorldStage();
        });
    }
    if (!options.record.empty()) {
        InputRecording::StartRecording(runtime, options.record, GameManager::GetCurrentWorld(),
                                       GameManager::GetCurrentStage(), app.options().seed);
    }
    if (replaySlot()) InputRecording::StartReplay(runtime, *replaySlot());
    if (options.autoplay && !options.arena) {
        AutopilotManager::Enable(runtime, {ConstantsManager::GameScene, ConstantsManager::TutorialScene});
        if (options.uiScript.empty()) runtime.addFrameListener(&stageEndWatch());
    }
}

bool FinishStageRun(engine::Application& app, const GameCommandLine& options) {
    const bool written = InputRecording::Finish();
    if (options.summary) std::cout << RunSummaryJson(app) << std::endl;
    return written;
}
