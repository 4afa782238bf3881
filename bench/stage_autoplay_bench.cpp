// The autopilot playing stage 1-1 from a fresh save, the whole game in this process:
// - headless: the frame's logic and physics (ms per frame) and the game seconds simulated per
//   wall second (target: at least 1000);
// - full frame: the same frames also drawn at 1280 x 720 by the offscreen software renderer
//   (target: at most 2 ms).
// Once the stage has ended it is played again, so every measured frame is play.
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/time/time.h"
#include "game/app/enum_game_state.h"
#include "game/app/game_manager.h"
#include "game/app/boot/game_session.h"
#include "game/app/boot/run_summary.h"
#include "game/app/transition_manager.h"
#include "game/stage/game_over_manager.h"
#include "tests/support/temp_folder.h"

namespace {

class StageUnderTest {
public:
    StageUnderTest() {
        engine::Log::setQuiet(true);
        GameCommandLine options;
        options.app.dataDir = (folder_.path() / "data").string();
        options.app.configDir = (folder_.path() / "config").string();
        options.app.assetsDir = QUILLFIRE_TEST_ASSETS_DIR;
        options.world = 1;
        options.stage = 1;
        options.autoplay = true;
        session_ = std::make_unique<GameSession>(options);
        ready_ = session_->Start() && session_->RunUntilPlaying();
    }
    ~StageUnderTest() { session_.reset(); }

    bool Ready() const { return ready_; }
    GameSession& Session() { return *session_; }

    void Frame() {
        session_->StepFrame();
        const std::string result = StageResultName();
        if ((result == "success" && GameOverManager::IsResultsStored()) || result == "fail") {
            ++stagesEnded_;
            TransitionManager::LoadWorldStage();
        }
    }
    int StagesEnded() const { return stagesEnded_; }

private:
    TempFolder folder_{"quillfire_bench"};  // the save lands beside "data", inside the folder
    std::unique_ptr<GameSession> session_;
    bool ready_ = false;
    int stagesEnded_ = 0;
};

// One game per process: the start-up runs once per run of the game.
StageUnderTest& Stage() {
    static StageUnderTest stage;
    return stage;
}

void Report(benchmark::State& state, long long frames) {
    const double gameSeconds = static_cast<double>(frames) * engine::Time::kFixedDeltaTime;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["stages_ended"] = benchmark::Counter(static_cast<double>(Stage().StagesEnded()));
}

}  // namespace

static void BM_StageAutoplayHeadless(benchmark::State& state) {
    StageUnderTest& stage = Stage();
    if (!stage.Ready()) {
        state.SkipWithError("stage 1-1 did not start");
        return;
    }
    long long frames = 0;
    for (auto _ : state) {
        stage.Frame();
        ++frames;
    }
    Report(state, frames);
}
BENCHMARK(BM_StageAutoplayHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_StageAutoplayFullFrame1280x720(benchmark::State& state) {
    StageUnderTest& stage = Stage();
    if (!stage.Ready()) {
        state.SkipWithError("stage 1-1 did not start");
        return;
    }
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createOffscreen();
    renderer->attach(stage.Session().Runtime(), true);
    long long frames = 0;
    for (auto _ : state) {
        stage.Frame();
        ++frames;
    }
    state.counters["drawables"] = benchmark::Counter(renderer->lastStats().drawables);
    renderer->detach();
    Report(state, frames);
}
BENCHMARK(BM_StageAutoplayFullFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(3.0);
