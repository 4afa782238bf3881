/*
 * Sets up, starts and ends a run driven by the command line: straight into a stage, recording
 * input, or replaying it. PrepareStageRun must come first, because it loads the replay and fills
 * in the options that StartStageRun reads. FinishStageRun closes the recording and prints the
 * summary if asked.
 */
#include "game/app/stage_run.h"

#include <iostream>
#include <optional>

#include "engine/app/application.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/run_summary.h"
#include "game/app/transition_manager.h"
#include "game/player/input_recording.h"

namespace {
// Carries the loaded replay from PrepareStageRun to StartStageRun; empty means there is nothing to
// replay.
std::optional<InputRecordingModel>& replaySlot() {
    static std::optional<InputRecordingModel> replay;
    return replay;
}

bool DirectStart(const GameCommandLine& options) { return options.world > 0 || options.stage > 0; }
}  // namespace

bool PrepareStageRun(GameCommandLine& options, bool seedGiven) {
    if (!options.record.empty() && !options.replay.empty()) {
        engine::Log::error("--record and --replay cannot be used together");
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
        // Values given on the command line win, and the replay fills only the gaps. For a replay
        // of 2-3 with world 4 given, the run becomes 4-3, which triggers the warning below but
        // still goes ahead.
        if (options.world <= 0) options.world = replay.world;
        if (options.stage <= 0) options.stage = replay.stage;
        if (!seedGiven) options.app.seed = replay.seed;
        if (options.world != replay.world || options.stage != replay.stage || options.app.seed != replay.seed) {
            engine::Log::warning("The replay was recorded in stage " + std::to_string(replay.world) + "-" +
                                 std::to_string(replay.stage) + " with seed " + std::to_string(replay.seed) +
                                 "; it will not play back the same");
        }
    }
    // Checked after the replay has filled its values, so a replay also starts directly. A missing
    // half becomes 1: stage 5 alone gives 1-5.
    if (DirectStart(options)) {
        if (options.world <= 0) options.world = 1;
        if (options.stage <= 0) options.stage = 1;
        options.app.scene = ConstantsManager::TitleScene;
    }
    return true;
}

void StartStageRun(engine::Application& app, const GameCommandLine& options) {
    engine::Runtime& runtime = app.runtime();
    if (DirectStart(options)) {
        GameManager::SetCurrentWorld(options.world);
        GameManager::SetCurrentStage(options.stage);
        runtime.scenes().addLoadedListener([started = false](const std::string& name) mutable {
            // The jump happens on the first title load only; coming back to the title later stays
            // there.
            if (started || name != ConstantsManager::TitleScene) return;
            started = true;
            TransitionManager::LoadWorldStage();
        });
    }
    if (!options.record.empty()) {
        // Comes after the world and stage are set above, so the recording is labelled with the
        // stage actually played.
        InputRecording::StartRecording(runtime, options.record, GameManager::GetCurrentWorld(),
                                       GameManager::GetCurrentStage(), app.options().seed);
    }
    if (replaySlot()) InputRecording::StartReplay(runtime, *replaySlot());
}

bool FinishStageRun(engine::Application& app, const GameCommandLine& options) {
    // The result is kept until after the summary, which is printed even if this fails.
    const bool written = InputRecording::Finish();
    if (options.summary) std::cout << RunSummaryJson(app) << std::endl;
    return written;
}
