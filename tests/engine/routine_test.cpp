/*
 * Drives coroutines through an engine run frame by frame and checks when each resumes and what
 * ends it. Timed holds small coroutines that note a count or a mark in ticks after a wait; a test
 * starts them, calls frames() and reads ticks. The tests that use Timed run one frame first, so
 * the counts they expect start from frame 1.
 */
#include "engine/core/routine_runner.h"
#include "engine/scene/scene_manager.h"
#include "engine_fixture.h"

using engine::NextFrame;
using engine::NextFixedStep;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitSeconds;

namespace {

class Timed : public engine::Component {
public:
    // Holds frame counts, fixed step counts or the marks 1, 2 and 3, depending on which coroutine
    // filled it.
    std::vector<std::uint64_t> ticks;
    int finished = 0;
    Routine waitThenMark(double seconds) {
        co_await WaitSeconds{seconds};
        ticks.push_back(engine::Time::frameCount());
        ++finished;
    }
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            ticks.push_back(engine::Time::frameCount());
        }
    }
    Routine inner() {
        co_await WaitSeconds{0.1};
        ticks.push_back(1);
    }
    // Each co_await inner() holds the outer routine back until the inner one has ended, which puts
    // a 1 before each of the outer's own marks.
    Routine outer() {
        co_await inner();
        ticks.push_back(2);
        co_await inner();
        ticks.push_back(3);
    }
    Routine failing() {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    Routine fixedSteps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFixedStep{};
            ticks.push_back(engine::Time::fixedStepCount());
        }
    }
};

}  // namespace

class RoutineTest : public EngineTest {
protected:
    // Made on first use and then reused, so the routines of one test share ticks and finished. The
    // runtime owns the component; timed_ only points at it.
    Timed* timed() {
        if (!timed_) timed_ = runtime->createEntity("Timed")->addComponent<Timed>();
        return timed_;
    }
    Timed* timed_ = nullptr;
};

TEST_F(RoutineTest, ZeroSecondWaitYieldsUntilNextFrame) {
    frames(1);
    timed()->startRoutine(timed()->waitThenMark(0.0));
    EXPECT_EQ(timed()->finished, 0);
    frames(1);
    EXPECT_EQ(timed()->finished, 1);
}

TEST_F(RoutineTest, WaitEndsOnTheFrameItsTimeIsReached) {
    frames(1);  // frame 1
    timed()->startRoutine(timed()->waitThenMark(0.5));
    // 0.5 s at 1/60 s a frame is 30 frames: 29 are too few, and the wait begun at frame 1 ends on
    // frame 31.
    frames(29);
    EXPECT_EQ(timed()->finished, 0);
    frames(1);  // 30 frames of 1/60 s later
    EXPECT_EQ(timed()->finished, 1);
    EXPECT_EQ(timed()->ticks.back(), 31u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotFrameWaits) {
    frames(1);
    timed()->startRoutine(timed()->waitThenMark(0.1));
    timed()->startRoutine(timed()->everyFrame(3));
    engine::Time::setTimeScale(0.0f);
    frames(60);
    EXPECT_EQ(timed()->finished, 0);
    EXPECT_EQ(timed()->ticks.size(), 3u);  // frame waits still advance
    engine::Time::setTimeScale(1.0f);
    // The 60 frozen frames counted for nothing: 0.1 s still needs its full 6 frames of 1/60 s.
    frames(6);
    EXPECT_EQ(timed()->finished, 1);
}

TEST_F(RoutineTest, DeactivatingEntityStopsItsRoutines) {
    frames(1);
    RoutineHandle h = timed()->startRoutine(timed()->everyFrame(100));
    frames(2);
    timed()->entity().setActive(false);
    EXPECT_FALSE(h.running());
    timed()->entity().setActive(true);
    frames(3);
    EXPECT_EQ(timed()->ticks.size(), 2u);
}

TEST_F(RoutineTest, StopByHandleAndHarmlessStops) {
    frames(1);
    RoutineHandle h = timed()->startRoutine(timed()->everyFrame(100));
    frames(1);
    timed()->stopRoutine(h);
    EXPECT_TRUE(h.empty());
    timed()->stopRoutine(h);  // empty handle: nothing happens
    RoutineHandle done = timed()->startRoutine(timed()->waitThenMark(0.0));
    frames(2);
    timed()->stopRoutine(done);  // finished handle: nothing happens
    // One tick from the stopped routine and one from the finished wait; had the first run on, its
    // two further frames would have made it 4.
    EXPECT_EQ(timed()->ticks.size(), 2u);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndInsideTheOuter) {
    frames(1);
    timed()->startRoutine(timed()->outer());
    frames(30);
    EXPECT_EQ(timed()->ticks, (std::vector<std::uint64_t>{1, 2, 1, 3}));
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEndsAlone) {
    frames(1);
    timed()->startRoutine(timed()->failing());
    timed()->startRoutine(timed()->everyFrame(2));
    frames(3);
    EXPECT_EQ(timed()->ticks.size(), 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("routine broke"), std::string::npos);
}

TEST_F(RoutineTest, FixedStepWaitResumesAfterEachPhysicsStep) {
    frames(1);
    timed()->startRoutine(timed()->fixedSteps(2));
    frames(2);
    // One step runs per frame here, and step 1 passed before the start, so the waits end after
    // steps 2 and 3.
    EXPECT_EQ(timed()->ticks, (std::vector<std::uint64_t>{2, 3}));
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
    frames(1);
    timed()->entity().setActive(false);
    RoutineHandle h = timed()->startRoutine(timed()->everyFrame(2));
    EXPECT_TRUE(h.empty());
}

namespace {
// Runs until stopped and writes through counter, so the int must outlive it; the test stops the
// routine before its local variable goes away.
Routine countFrames(int* counter) {
    while (true) {
        co_await NextFrame{};
        ++*counter;
    }
}
}  // namespace

TEST_F(RoutineTest, GlobalRoutineSurvivesSceneLoads) {
    int counter = 0;
    RoutineHandle h = engine::startGlobalRoutine(countFrames(&counter));
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson("Next", nlohmann::json{{"entities", nlohmann::json::array()}}));
    frames(3);
    EXPECT_EQ(counter, 3);
    engine::stopGlobalRoutine(h);
    frames(2);
    EXPECT_EQ(counter, 3);
}
