// One frame of the engine at the fixed step: 200 dynamic boxes stacked four high on the
// ground, kept awake (sleeping switched off) so every step solves their resting contacts
// with the ground and with each other, and 1000 entities with an updating component.
// Reports ms per frame and heap allocations per frame in the steady state (expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/app/engine_components.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace {
std::atomic<long long> allocations{0};

class Spinner : public engine::Component {
public:
    void onUpdate() override { entity().setLocalRotation(entity().localRotation() + 1.0f); }
};

void buildWorld(engine::Runtime& rt) {
    engine::Entity* ground = rt.createEntity("Ground");
    ground->setPosition({0, -1});
    ground->addComponent<engine::BoxCollider2D>()->size = {80, 1};
    ground->getComponent<engine::BoxCollider2D>()->rebuild();
    for (int i = 0; i < 200; ++i) {
        engine::Entity* e = rt.createEntity("Body");
        e->setPosition({-30.0f + static_cast<float>(i % 50) * 1.2f, 1.0f + static_cast<float>(i / 50) * 1.1f});
        e->addComponent<engine::RigidBody2D>()->setSleepingAllowed(false);
        e->addComponent<engine::BoxCollider2D>()->size = {0.8f, 0.8f};
        e->getComponent<engine::BoxCollider2D>()->rebuild();
    }
    for (int i = 0; i < 1000; ++i) rt.createEntity("Prop")->addComponent<Spinner>();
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

static void BM_EngineFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    engine::Time::reset();
    engine::registerEngineComponents();
    engine::Runtime rt;
    buildWorld(rt);
    rt.runFrames(120);  // settle: the boxes land and rest, awake
    const long long before = allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        rt.stepFrame(engine::Time::kFixedDeltaTime);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
