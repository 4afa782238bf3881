/*
 * Checks the animator's state machine, clip playback and frame events against small controllers
 * built from JSON in memory. Two probe components share the hero's entity with the animator and
 * record what it sends out: sprite names and event calls. Tests set parameters, run frames of 1/60
 * second and compare the state, the normalized time and the recorded calls, so the expected
 * numbers follow from clip length times 60. The log sink collects warnings and errors, which lets
 * tests check that a mistake is reported once and not on every frame.
 */
#include <functional>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/sprite_target.h"
#include "engine/scene/scene_manager.h"
#include "engine_fixture.h"

using engine::Animator;
using engine::AnimatorController;
using nlohmann::json;

namespace {

// Stands in for a sprite renderer. It keeps every name in order, repeats included, so a test sees
// how often the animator sends a sprite as well as which one is current.
class SpriteProbe : public engine::Component, public engine::ISpriteTarget {
public:
    void setSpriteName(const std::string& name) override { shown.push_back(name); }
    std::vector<std::string> shown;
};

// Receives the animator's frame events. The call is recorded before anything else happens, so a
// handler that hides the entity or throws is still counted.
class EventProbe : public engine::Component {
public:
    bool onAnimationEvent(const std::string& method) override {
        calls.push_back(method);
        // Deactivates the entity from inside the animator's own event dispatch, the case in which
        // the animator must stop cleanly in the middle of an update.
        if (method == "Hide") entity().setActive(false);
        if (method == "Fail") throw std::runtime_error("broken handler");
        // False tells the animator that no handler took the event, which it answers with a
        // warning.
        return method != "Nobody";
    }
    std::vector<std::string> calls;
};

// One pass lasts frames / fps seconds: two frames at 10 fps take 0.2 seconds, or 12 runtime
// frames.
json clip(std::vector<std::string> frames, float fps, bool loop) {
    return json{{"frames", frames}, {"fps", fps}, {"loop", loop}};
}

// Without a mode the condition holds when a bool is true or a trigger is set; floats use the
// overload below with a comparison and a threshold.
json cond(const char* parameter) { return json{{"parameter", parameter}}; }
json cond(const char* parameter, const char* mode, float value) {
    return json{{"parameter", parameter}, {"mode", mode}, {"value", value}};
}
json boolCond(const char* parameter, bool value) {
    return json{{"parameter", parameter}, {"mode", value ? "true" : "false"}};
}

// Idle <-> Run on a float, Idle <-> Fall on a bool, Attack from any state on a trigger
// leaving at the end of its clip, Shoot leaving at half of each loop once Done is set.
std::shared_ptr<const AnimatorController> fighter() {
    // No default state is named, so the machine starts in the first one, Idle. IsGrounded has to
    // default to true, or Idle would leave for Fall on its first frame. Exit times are fractions
    // of a clip pass: 1.0 is the end of Attack's clip, 0.5 the middle of Shoot's loop. Flinch has
    // no transition of its own and stays until an any-state transition takes over.
    json data = {
        {"parameters", json::array({json{{"name", "Run"}, {"type", "float"}},
                                    json{{"name", "IsGrounded"}, {"type", "bool"}, {"default", true}},
                                    json{{"name", "Done"}, {"type", "bool"}},
                                    json{{"name", "Attack"}, {"type", "trigger"}},
                                    json{{"name", "Flinch"}, {"type", "trigger"}}})},
        {"states",
         json::array({
             json{{"name", "Idle"},
                  {"clip", clip({"i0", "i1"}, 10, true)},
                  {"transitions", json::array({json{{"to", "Run"}, {"conditions", json::array({cond("Run", "greater", 0.5f)})}},
                                               json{{"to", "Fall"}, {"conditions", json::array({boolCond("IsGrounded", false)})}}})}},
             json{{"name", "Run"},
                  {"clip", clip({"r0", "r1", "r2", "r3"}, 10, true)},
                  {"transitions", json::array({json{{"to", "Idle"}, {"conditions", json::array({cond("Run", "less", 0.5f)})}}})}},
             json{{"name", "Fall"},
                  {"clip", clip({"f0"}, 10, true)},
                  {"transitions", json::array({json{{"to", "Idle"}, {"conditions", json::array({cond("IsGrounded")})}}})}},
             json{{"name", "Attack"},
                  {"clip", clip({"a0", "a1", "a2"}, 10, false)},
                  {"transitions", json::array({json{{"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 1.0}}})}},
             json{{"name", "Shoot"},
                  {"clip", clip({"s0", "s1"}, 10, true)},
                  {"transitions", json::array({json{{"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 0.5},
                                                    {"conditions", json::array({cond("Done")})}}})}},
             json{{"name", "Flinch"}, {"clip", clip({"h0", "h1"}, 10, false)}},
         })},
        {"anyState", json::array({json{{"to", "Attack"}, {"conditions", json::array({cond("Attack")})}},
                                  json{{"to", "Flinch"}, {"canTransitionToSelf", true},
                                       {"conditions", json::array({cond("Flinch")})}}})},
    };
    return AnimatorController::fromJson(data, "Fighter");
}

// Builds a one-state machine whose clip has a single event, so playback and events can be tested
// without transitions interfering. Both the frame list and eventFrame count from 0.
std::shared_ptr<const AnimatorController> stepper(std::vector<std::string> frames, float fps, bool loop, int eventFrame,
                                                  const char* method = "Step") {
    json data = {{"states", json::array({json{{"name", "Walk"},
                                               {"clip", clip(std::move(frames), fps, loop)},
                                               {"events", json::array({json{{"frame", eventFrame}, {"method", method}}})}}})}};
    return AnimatorController::fromJson(data, "Stepper");
}

}  // namespace

// Gives each test a hero with both probes and an animator without a controller; the test chooses
// one itself. The pointers are borrowed from the runtime and are valid only while the hero exists.
class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The controller cache is shared by the whole process, so it is emptied before and after
        // each test to keep a registered controller from reaching another one.
        engine::AnimatorController::clearCache();
        // The sink writes into this fixture's vectors and so depends on the fixture being alive.
        // Levels other than error and warning are dropped.
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
            if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
        });
        hero = runtime->createEntity("Hero");
        sprite = hero->addComponent<SpriteProbe>();
        events = hero->addComponent<EventProbe>();
        animator = hero->addComponent<Animator>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::AnimatorController::clearCache();
    }
    std::size_t count(const std::string& method) const {
        return static_cast<std::size_t>(std::count(events->calls.begin(), events->calls.end(), method));
    }

    std::vector<std::string> warnings;
    engine::Entity* hero = nullptr;
    SpriteProbe* sprite = nullptr;
    EventProbe* events = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TransitionsFollowBoolFloatTriggerAnyStateAndExitTime) {
    struct Case {
        const char* name;
        // Receives the animator and a function that runs the given number of frames, so each case
        // can mix parameter changes with passing time.
        std::function<void(Animator&, std::function<void(int)>)> drive;
        const char* expectedState;
    };
    // A trigger takes one frame to enter Attack, hence the "1 +" in the exit-time cases. play()
    // enters Shoot at once, so its frames count from 0: Done is set at frame 8, after the exit
    // point at frame 6 has gone by. Frame 17 is therefore still in Shoot, and frame 18 is the next
    // chance to leave.
    const Case cases[] = {
        {"nothing set stays in the default state", [](Animator&, auto run) { run(30); }, "Idle"},
        {"float above the threshold", [](Animator& a, auto run) { a.setFloat("Run", 1.0f); run(1); }, "Run"},
        {"float at the threshold is not above it", [](Animator& a, auto run) { a.setFloat("Run", 0.5f); run(5); }, "Idle"},
        {"float below the threshold returns",
         [](Animator& a, auto run) { a.setFloat("Run", 1.0f); run(3); a.setFloat("Run", 0.2f); run(1); }, "Idle"},
        {"bool false", [](Animator& a, auto run) { a.setBool("IsGrounded", false); run(1); }, "Fall"},
        {"bool true again", [](Animator& a, auto run) { a.setBool("IsGrounded", false); run(2); a.setBool("IsGrounded", true); run(1); }, "Idle"},
        {"trigger from any state", [](Animator& a, auto run) { a.setFloat("Run", 1.0f); run(2); a.setTrigger("Attack"); run(1); }, "Attack"},
        {"any-state transitions come before the state's own", [](Animator& a, auto run) { a.setFloat("Run", 1.0f); a.setTrigger("Attack"); run(1); }, "Attack"},
        {"a reset trigger does nothing", [](Animator& a, auto run) { a.setTrigger("Attack"); a.resetTrigger("Attack"); run(5); }, "Idle"},
        // Attack's clip lasts 0.3 s: 18 frames after the frame it was entered on.
        {"exit time not yet reached", [](Animator& a, auto run) { a.setTrigger("Attack"); run(1 + 17); }, "Attack"},
        {"exit time reached", [](Animator& a, auto run) { a.setTrigger("Attack"); run(1 + 18); }, "Idle"},
        // Shoot loops every 0.2 s and may leave at 0.1 s, 0.3 s, ... (frames 6, 18, 30).
        {"looped exit time waits for the next pass",
         [](Animator& a, auto run) { a.play("Shoot"); run(8); a.setBool("Done", true); run(9); }, "Shoot"},
        {"looped exit time leaves at the next pass",
         [](Animator& a, auto run) { a.play("Shoot"); run(8); a.setBool("Done", true); run(10); }, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new entity per case starts with default parameters, so no case inherits values from
        // the one before. It has no probes, which shows that transitions need neither a sprite
        // target nor an event handler.
        auto* a = runtime->createEntity(c.name)->addComponent<Animator>();
        a->setController(fighter());
        c.drive(*a, [this](int n) { frames(n); });
        EXPECT_EQ(a->currentStateName(), c.expectedState);
        runtime->destroyImmediate(&a->entity());
    }
}

TEST_F(AnimatorTest, TriggersAreConsumedOnlyByTheTransitionThatUsesThem) {
    animator->setController(fighter());
    animator->setTrigger("Attack");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FALSE(animator->isTriggerSet("Attack"));

    // Attack does not lead to itself: a second trigger waits, and fires once Attack has ended.
    animator->setTrigger("Attack");
    // Five frames are well inside the 18 of Attack's clip, so the trigger has to be still pending
    // here.
    frames(5);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_TRUE(animator->isTriggerSet("Attack"));
    // That makes 19 frames since Attack was entered: the clip ends on the 18th and leads to Idle,
    // and the next frame takes the waiting trigger back into Attack and uses it up.
    frames(14);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FALSE(animator->isTriggerSet("Attack"));

    // Flinch may restart itself.
    animator->setTrigger("Flinch");
    // The first frame enters Flinch and the other two advance it, so the time is above 0 before
    // the restart.
    frames(3);
    ASSERT_EQ(animator->currentStateName(), "Flinch");
    ASSERT_GT(animator->normalizedTime(), 0.0f);
    animator->setTrigger("Flinch");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Flinch");
    // The state's name is the same before and after a restart, so the time going back to 0 is the
    // only sign of it. The frame that enters a state does not advance its clip.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, ClipLengthNormalizedTimeAndSpritesFollowTheClock) {
    // Four frames at 8 fps make a pass of 0.5 seconds, or 30 runtime frames. The first sprite is
    // shown as soon as the controller is set, before any frame runs.
    animator->setController(stepper({"w0", "w1", "w2", "w3"}, 8, true, 0));
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.5f);
    ASSERT_EQ(sprite->shown, std::vector<std::string>{"w0"});
    frames(15);  // 0.25 s
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_EQ(animator->currentSpriteName(), "w2");
    frames(30);  // 0.75 s: one pass and a half
    // Normalized time counts passes and does not wrap: 45 frames are 0.75 seconds, or 1.5 passes.
    // The tolerance allows for rounding in the summed frame times.
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4f);
    // Seven names for 45 frames: the target is called only when the clip frame changes, not on
    // each update.
    EXPECT_EQ(sprite->shown, (std::vector<std::string>{"w0", "w1", "w2", "w3", "w0", "w1", "w2"}));

    // Paused game: no progress, unless the animator runs on unscaled time.
    engine::Time::setTimeScale(0.0f);
    frames(20);
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4f);
    animator->unscaledTime = true;
    // Fifteen frames of unscaled time add 0.25 seconds, half a pass, although the time scale is
    // still 0.
    frames(15);
    EXPECT_NEAR(animator->normalizedTime(), 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, FrameEventsFireOncePerPassOfTheirFrame) {
    // A case uses either frameCount or bigStep and leaves the other at 0. For two passes with the
    // event on frame 2, 48 frames are 0.8 seconds and the event falls at 0.2 and 0.6. With the
    // event on frame 0 it fires on entry, at 0.4 and at 0.8, which makes three.
    struct Case {
        const char* name;
        bool loop;
        int eventFrame;
        int frameCount;     // runtime frames of 1/60 s
        float bigStep;      // or one advance of this many seconds
        std::size_t expected;
    };
    // Clip: 4 frames at 10 fps, so one pass is 0.4 s.
    const Case cases[] = {
        {"looped, middle frame, two passes", true, 2, 48, 0, 2},
        {"looped, middle frame, three passes", true, 2, 72, 0, 3},
        {"looped, first frame fires on entry and each wrap", true, 0, 48, 0, 3},
        {"once, last frame, long after the end", false, 3, 120, 0, 1},
        {"once, first frame", false, 0, 120, 0, 1},
        {"one long step passes the frame at most once", true, 2, 0, 10.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the controller is set, because an event on frame 0 belongs to entering
        // the state and must be counted for this case.
        events->calls.clear();
        animator->setController(stepper({"a", "b", "c", "d"}, 10, c.loop, c.eventFrame));
        if (c.frameCount) frames(c.frameCount);
        // Ten seconds are 25 passes of the clip, yet a single advance may fire the event only
        // once; a long stall must not release a burst of events.
        if (c.bigStep > 0) animator->advance(c.bigStep);
        EXPECT_EQ(count("Step"), c.expected);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, EventHandlersMayDisableTheEntityOrFailWithoutBreakingTheAnimator) {
    animator->setController(stepper({"a", "b", "c"}, 10, false, 2, "Hide"));
    // The event on frame 2 comes after 0.2 seconds, 12 frames in. The remaining frames check that
    // the hidden hero's animator stays still.
    frames(30);
    EXPECT_FALSE(hero->activeInHierarchy());
    EXPECT_EQ(count("Hide"), 1u);

    hero->setActive(true);  // back from the pool: starts over
    EXPECT_EQ(animator->currentFrame(), 0);
    frames(30);
    EXPECT_EQ(count("Hide"), 2u);

    // The second "Hide" has switched the hero off again, and an inactive animator would not play
    // the next controller.
    hero->setActive(true);
    animator->setController(stepper({"a", "b"}, 10, true, 1, "Fail"));
    // Frame 1 of the 0.2-second loop comes round about every 12 frames. A second call shows that
    // the exception was caught and logged and that playback went on after it.
    frames(30);
    EXPECT_GE(count("Fail"), 2u);
    EXPECT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("broken handler"), std::string::npos);

    animator->setController(stepper({"a", "b"}, 10, true, 1, "Nobody"));
    // One second holds five passes of the event frame, so a warning for each event would show up
    // here as more than one.
    frames(60);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("'Nobody'") != std::string::npos; }),
              1);
}

TEST_F(AnimatorTest, SwappingTheControllerKeepsParameterValuesByName) {
    animator->setFloat("Run", 3.0f);  // before any controller: kept for the first one
    animator->setController(fighter());
    EXPECT_FLOAT_EQ(animator->getFloat("Run"), 3.0f);
    animator->setBool("IsGrounded", false);
    animator->setTrigger("Attack");

    // Shares names with the fighter on purpose: Run and Attack keep their types, while IsGrounded
    // turns from a bool into a float, which makes its stored value unusable.
    json other = {
        {"parameters", json::array({json{{"name", "Run"}, {"type", "float"}, {"default", 0.0}},
                                    json{{"name", "IsGrounded"}, {"type", "float"}, {"default", 0.25}},
                                    json{{"name", "Attack"}, {"type", "trigger"}},
                                    json{{"name", "Visible"}, {"type", "bool"}, {"default", true}}})},
        {"defaultState", "Rest"},
        {"states", json::array({json{{"name", "Rest"},
                                     {"clip", clip({"p0"}, 5, true)},
                                     {"transitions", json::array({json{{"to", "Dash"}, {"conditions", json::array({cond("Run", "greater", 2.0f)})}}})}},
                                json{{"name", "Dash"}, {"clip", clip({"d0"}, 5, true)}}})},
    };
    // Setting a controller starts its default state at once, so Rest is current before any frame
    // runs. Run is still 3.0, above the threshold of 2.0, and leads to Dash on the next frame.
    animator->setController(AnimatorController::fromJson(other, "Other"));
    EXPECT_EQ(animator->controllerData()->name(), "Other");
    // The public name field follows a controller that was set as an object, not only one that was
    // looked up by name.
    EXPECT_EQ(animator->controller, "Other");
    EXPECT_EQ(animator->currentStateName(), "Rest");
    EXPECT_FLOAT_EQ(animator->getFloat("Run"), 3.0f);
    EXPECT_TRUE(animator->isTriggerSet("Attack"));
    EXPECT_FLOAT_EQ(animator->getFloat("IsGrounded"), 0.25f);  // declared with another type: its default
    EXPECT_TRUE(animator->getBool("Visible"));
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Dash");  // the kept value drives the new machine

    // Back again: values the second controller did not declare are still there.
    animator->setController(fighter());
    EXPECT_FLOAT_EQ(animator->getFloat("Run"), 3.0f);
    EXPECT_TRUE(animator->getBool("IsGrounded"));  // was a float in between: the default again
}

TEST_F(AnimatorTest, ReactivationRestartsTheDefaultStateAndDropsPendingTriggers) {
    animator->setController(fighter());
    animator->setFloat("Run", 1.0f);
    frames(3);
    ASSERT_EQ(animator->currentStateName(), "Run");
    animator->setTrigger("Attack");
    // No frame runs between switching off and on, so the reset has to happen in the activation
    // itself.
    hero->setActive(false);
    hero->setActive(true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->isTriggerSet("Attack"));
    EXPECT_FLOAT_EQ(animator->getFloat("Run"), 1.0f);
    // The kept float leads straight back to Run. Had the trigger survived, the any-state
    // transition to Attack would have won, since those are checked first.
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Run");
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreReportedOnceAndChangeNothing) {
    animator->setController(fighter());
    animator->setBool("Climb", true);
    // Repeated to show that the same mistake is logged only once.
    animator->setBool("Climb", true);
    animator->setBool("Run", true);  // Run is a float
    EXPECT_FALSE(animator->play("Swim"));
    frames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->getFloat("Run"), 0.0f);
    // Counts warnings containing the text. The searches include the quotes around the name, so
    // they depend on the animator quoting names in its messages.
    const auto mentions = [&](const char* text) {
        return std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) { return w.find(text) != std::string::npos; });
    };
    EXPECT_EQ(mentions("'Climb'"), 1);
    EXPECT_EQ(mentions("'Run'"), 1);
    EXPECT_EQ(mentions("'Swim'"), 1);
}

TEST_F(AnimatorTest, SceneDataNamesTheController) {
    // Registered under its own name, "Stepper", which is what the scene data refers to; this has
    // to come before the scene is loaded.
    AnimatorController::registerController(stepper({"s0", "s1"}, 10, true, 0));
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson(
        "Anim", json{{"entities", json::array({json{{"name", "Lamp"},
                                                    {"components", json::array({json{{"type", "Animator"}, {"controller", "Stepper"}, {"speed", 2.0}}})}}})}}));
    auto* lamp = runtime->find("Lamp")->getComponent<Animator>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->currentStateName(), "Walk");
    // Three frames are 0.05 seconds; times the speed of 2 that is 0.1 seconds, exactly one clip
    // frame at 10 fps.
    frames(3);  // 0.05 s at double speed: frame 1
    EXPECT_EQ(lamp->currentSpriteName(), "s1");

    auto* missing = runtime->createEntity("Ghost")->addComponent<Animator>();
    EXPECT_FALSE(missing->setController("NoSuchController"));
    // An animator without a controller has to get through frames with an empty state name, and
    // must not repeat the error from the failed lookup on each of them.
    frames(3);
    EXPECT_EQ(missing->currentStateName(), "");
    EXPECT_EQ(errors.size(), 1u);
}

// Setting by index is setting by name: the same values drive the same transitions, indices
// follow the controller in use, and a wrong index or type changes nothing.
TEST_F(AnimatorTest, ParametersSetByIndexAreTheNamedOnes) {
    animator->setController(fighter());
    // Looked up after the controller is set, since an index has meaning only for that controller;
    // after a swap it must be looked up again.
    const int run = animator->parameterIndex("Run");
    const int grounded = animator->parameterIndex("IsGrounded");
    const int attack = animator->parameterIndex("Attack");
    ASSERT_GE(run, 0);
    EXPECT_EQ(animator->parameterIndex("Nothing"), -1);

    animator->setFloat(run, 1.0f);
    EXPECT_FLOAT_EQ(animator->getFloat("Run"), 1.0f);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Run");
    animator->setTrigger(attack);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FALSE(animator->isTriggerSet("Attack")) << "the transition used it up";

    animator->setBool(run, true);  // a float: nothing happens
    // -1 is what a failed lookup returns, so a caller may pass it on unchecked and nothing
    // happens. 99 covers the other end of the range.
    animator->setFloat(-1, 2.0f);
    animator->setFloat(99, 2.0f);
    EXPECT_FLOAT_EQ(animator->getFloat("Run"), 1.0f);
    animator->setBool(grounded, false);
    EXPECT_FALSE(animator->getBool("IsGrounded"));
    // Unlike the setters by name, the index setters ignore a wrong index or type without a
    // warning.
    EXPECT_TRUE(warnings.empty());
}
