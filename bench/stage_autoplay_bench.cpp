// The autopilot playing stage 1-1 from a fresh save, the whole game in this process:
// - headless: the frame's logic and physics (CPU microseconds per frame; target at most 15),
//   the game seconds simulated per wall second, and heap allocations per frame (target 0);
// - full frame: the same frames also drawn at 1280 x 720 by the offscreen software renderer
//   (target: at most 2 ms).
// Once the stage has ended it is played again, so every measured frame is play; the frames of
// the stage loads between runs are counted apart (loads_during_timing), as they allocate.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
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
std::atomic<long long> allocations{0};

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

    // True when the frame was play, not a stage end or the load that follows one.
    bool Frame() {
        session_->StepFrame();
        if (TransitionManager::IsLoading()) return false;
        if (GameManager::GetEnumGameState() != EnumGameState::Playing) {
            const std::string result = StageResultName();
            if ((result == "success" && GameOverManager::IsResultsStored()) || result == "fail") {
                ++stagesEnded_;
                TransitionManager::LoadWorldStage();
            }
            return false;
        }
        return true;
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

struct FrameCounts {
    long long frames = 0;
    long long playFrames = 0;
    long long playAllocations = 0;
};

void Run(benchmark::State& state, StageUnderTest& stage, FrameCounts& counts) {
    for (auto _ : state) {
        const long long before = allocations.load(std::memory_order_relaxed);
        const bool play = stage.Frame();
        ++counts.frames;
        if (play) {
            ++counts.playFrames;
            counts.playAllocations += allocations.load(std::memory_order_relaxed) - before;
        }
    }
}

void Report(benchmark::State& state, const FrameCounts& counts) {
    const double gameSeconds = static_cast<double>(counts.frames) * engine::Time::kFixedDeltaTime;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["stages_ended"] = benchmark::Counter(static_cast<double>(Stage().StagesEnded()));
    state.counters["allocs_per_play_frame"] = benchmark::Counter(
        counts.playFrames ? static_cast<double>(counts.playAllocations) / static_cast<double>(counts.playFrames) : 0.0);
    state.counters["play_frames"] = benchmark::Counter(static_cast<double>(counts.playFrames));
}

}  // namespace

// Counting allocations needs a replaced global operator new; g++ then misreads free() on its blocks.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void BM_StageAutoplayHeadless(benchmark::State& state) {
    StageUnderTest& stage = Stage();
    if (!stage.Ready()) {
        state.SkipWithError("stage 1-1 did not start");
        return;
    }
    FrameCounts counts;
    Run(state, stage, counts);
    Report(state, counts);
}
BENCHMARK(BM_StageAutoplayHeadless)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

static void BM_StageAutoplayFullFrame1280x720(benchmark::State& state) {
    StageUnderTest& stage = Stage();
    if (!stage.Ready()) {
        state.SkipWithError("stage 1-1 did not start");
        return;
    }
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createOffscreen();
    renderer->attach(stage.Session().Runtime(), true);
    FrameCounts counts;
    Run(state, stage, counts);
    state.counters["drawables"] = benchmark::Counter(renderer->lastStats().drawables);
    renderer->detach();
    Report(state, counts);
}
BENCHMARK(BM_StageAutoplayFullFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(3.0);
