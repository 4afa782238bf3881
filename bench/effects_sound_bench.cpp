// Pooled effects and positional sounds with the packaged pools and sound player: the cost of
// one ShowEffect (an explosion also sounds at its place) while the pools have free objects,
// and when every object and player is busy (a full scan that drops the request). Reports
// heap allocations per request too.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/app/engine_components.h"
#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/time/time.h"
#include "game/app/effects_manager.h"
#include "game/app/boot/game_components.h"
#include "game/app/game_resource_component.h"
#include "game/app/sound_manager.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting allocations needs a replaced global operator new; g++ then misreads free() on its blocks.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct World {
    engine::Runtime runtime;
    engine::Entity* target = nullptr;
    World() {
        engine::Log::setQuiet(true);
        engine::Time::reset();
        engine::Paths::setAssetsPath(QUILLFIRE_TEST_ASSETS_DIR);
        engine::registerEngineComponents();
        RegisterGameComponents();
        runtime.createEntity("Game Resources")->addComponent<GameResourceComponent>();
        runtime.instantiate("SoundPlayer");
        runtime.instantiate("Effects/EffectsPools");
        target = runtime.createEntity("Target");
        runtime.runFrames(1);
    }
};

void BM_ShowEffectWithFreeObjects(benchmark::State& state) {
    World world;
    const auto kind = static_cast<EnumEffects>(state.range(0));
    long requests = 0;
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        EffectsManager::ShowEffect(kind, world.target);
        allocated += allocations.load() - before;
        ++requests;
        state.PauseTiming();
        world.runtime.runFrames(60);  // every effect and sound has ended
        state.ResumeTiming();
    }
    state.counters["allocs/request"] = static_cast<double>(allocated) / requests;
}
BENCHMARK(BM_ShowEffectWithFreeObjects)->Arg(0)->Arg(1)->ArgName("kind")->Iterations(300);

void BM_ShowEffectWithEverythingBusy(benchmark::State& state) {
    World world;
    const auto kind = static_cast<EnumEffects>(state.range(0));
    for (int i = 0; i < 64; ++i) EffectsManager::ShowEffect(kind, world.target);
    const long before = allocations.load();
    long requests = 0;
    for (auto _ : state) {
        EffectsManager::ShowEffect(kind, world.target);
        ++requests;
    }
    state.counters["allocs/request"] = static_cast<double>(allocations.load() - before) / requests;
}
BENCHMARK(BM_ShowEffectWithEverythingBusy)->Arg(0)->Arg(1)->ArgName("kind");

}  // namespace
