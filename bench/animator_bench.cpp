// 1000 animated entities at the fixed step: each animator advances a looping clip with
// a frame event, follows a float transition every half second and shows its frame on a
// sprite drawer. Reports ms per frame.
#include <benchmark/benchmark.h>

#include "engine/animation/animator.h"
#include "engine/animation/sprite_target.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace {
// Keeps only the address of the name, so no string copy enters the timing; the address points into
// the controller's clip and holds as long as that controller lives. Answering true to each event
// keeps the animator off its path for unhandled events.
class Drawer : public engine::Component, public engine::ISpriteTarget {
public:
    void setSpriteName(const std::string& name) override { shown = &name; }
    bool onAnimationEvent(const std::string&) override { return true; }
    const std::string* shown = nullptr;
};

// Both states loop the same six frames at 12 fps, so one pass takes half a second. Jump is not set
// in this benchmark, but its any-state condition is still tested on each update.
std::shared_ptr<const engine::AnimatorController> controller() {
    using nlohmann::json;
    const json clip = {{"frames", {"f0", "f1", "f2", "f3", "f4", "f5"}}, {"fps", 12}, {"loop", true}};
    return engine::AnimatorController::fromJson(
        json{{"parameters", json::array({json{{"name", "Run"}, {"type", "float"}}, json{{"name", "Jump"}, {"type", "trigger"}}})},
             {"states", json::array({json{{"name", "Idle"}, {"clip", clip},
                                          {"transitions", json::array({json{{"to", "Run"}, {"conditions", json::array({json{{"parameter", "Run"}, {"mode", "greater"}, {"value", 0.1}}})}}})}},
                                     json{{"name", "Run"}, {"clip", clip},
                                          {"events", json::array({json{{"frame", 2}, {"method", "Footstep"}}})},
                                          {"transitions", json::array({json{{"to", "Idle"}, {"conditions", json::array({json{{"parameter", "Run"}, {"mode", "less"}, {"value", 0.1}}})}}})}}})},
             {"anyState", json::array({json{{"to", "Idle"}, {"conditions", json::array({json{{"parameter", "Jump"}}})}}})}},
        "Bench");
}
}  // namespace

static void BM_ThousandAnimators(benchmark::State& state) {
    engine::Log::setQuiet(true);
    engine::Time::reset();
    engine::Runtime rt;
    auto c = controller();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 1000; ++i) {
        engine::Entity* e = rt.createEntity("Anim");
        // Added before the animator so that entering the default state in setController already
        // finds a sprite target.
        e->addComponent<Drawer>();
        animators.push_back(e->addComponent<engine::Animator>());
        // The animators share one parsed controller; state, time and parameter values stay their
        // own.
        animators.back()->setController(c);
    }
    int frame = 0;
    for (auto _ : state) {
        // Frames 0 to 29 give 0, frames 30 to 59 give 1, frame 60 gives 0 again, which crosses the
        // 0.1 threshold each time.
        const float run = (frame++ / 30) % 2 ? 1.0f : 0.0f;
        for (engine::Animator* a : animators) a->setFloat("Run", run);
        rt.stepFrame(engine::Time::kFixedDeltaTime);
    }
    state.SetLabel("ms per frame = time / 1e6");
}
BENCHMARK(BM_ThousandAnimators)->Unit(benchmark::kMillisecond);
