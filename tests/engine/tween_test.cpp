/*
 * Plays tweens on the runtime that EngineTest supplies, then checks entities and callbacks after a
 * counted number of frames. Sixty frames make one second, so a duration times 60 gives the frame a
 * tween ends on; most counts run slightly past that to absorb rounding. Tweens starts a tween,
 * chained calls configure it before the next frame, and frames() advances it. Callbacks write to
 * locals by reference, so those locals must outlive the frames being run.
 */
#include "engine/core/opacity.h"
#include "engine/tween/tween_manager.h"
#include "engine_fixture.h"

using engine::Ease;
using engine::Entity;
using engine::Tweens;
using engine::Vec2;

namespace {
// Opacity with no drawing behind it: a fade reaches value through IOpacity, and the sequence test
// reads it back directly.
class Faded : public engine::Component, public engine::IOpacity {
public:
    float value = 1.0f;
    float opacity() const override { return value; }
    void setOpacity(float o) override { value = o; }
};
}  // namespace

class TweenTest : public EngineTest {};

TEST_F(TweenTest, ReachesExactEndValuesWithEveryEase) {
    for (Ease ease : {Ease::Linear, Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::OutBounce, Ease::OutElastic}) {
        Entity* e = runtime->createEntity("T");
        bool completed = false;
        Tweens::move(e, {3, -2}, 0.5f).setEase(ease).onComplete([&] { completed = true; });
        // 0.5 s is 30 frames; one more covers rounding. The end must be exact even for eases that
        // leave the straight line on the way.
        frames(31);
        EXPECT_EQ(e->localPosition(), (Vec2{3, -2}));
        EXPECT_TRUE(completed);
        runtime->destroy(e);
        frames(1);
    }
}

TEST_F(TweenTest, BackEaseOvershoots) {
    // A back ease leaves the 0 to 1 range, so an eased value can't be treated as a clamped
    // fraction.
    EXPECT_LT(engine::applyEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(engine::applyEase(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_FLOAT_EQ(engine::applyEase(Ease::InOutBack, 1.0f), 1.0f);
}

TEST_F(TweenTest, TweenDiesWithItsTargetWithoutCompleting) {
    Entity* e = runtime->createEntity("T");
    bool completed = false;
    Tweens::scale(e, {2, 2}, 1.0f).onComplete([&] { completed = true; });
    frames(5);
    runtime->destroy(e);
    // The tween had 55 frames left, so 120 would be ample for it to complete had it outlived the
    // entity.
    frames(120);
    EXPECT_FALSE(completed);
    EXPECT_EQ(runtime->tweens().count(), 0u);
}

TEST_F(TweenTest, DelayLoopsAndYoyo) {
    Entity* e = runtime->createEntity("T");
    int updates = 0;
    Tweens::rotate(e, 90, 0.25f).setDelay(0.5f).setLoops(2, engine::LoopType::Yoyo).onUpdate([&] { ++updates; });
    // The 0.5 s delay lasts 30 frames, so frame 29 is still inside it and onUpdate must not have
    // run.
    frames(29);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(e->localRotation(), 0.0f);
    // Frame 45 is the delay plus one 0.25 s leg, the turning point.
    frames(16);
    EXPECT_NEAR(e->localRotation(), 90.0f, 0.5);
    // Yoyo counts each leg as a loop: two loops are one way out and one back, over at frame 60.
    // This stops at 65.
    frames(20);
    EXPECT_NEAR(e->localRotation(), 0.0f, 1e-3);  // back where it started
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroUnscaledGoOn) {
    Entity* a = runtime->createEntity("A");
    Entity* b = runtime->createEntity("B");
    Tweens::move(a, {1, 0}, 0.2f);
    Tweens::move(b, {1, 0}, 0.2f).setUnscaled();
    engine::Time::setTimeScale(0.0f);
    frames(20);
    EXPECT_EQ(a->localPosition(), (Vec2{0, 0}));
    EXPECT_EQ(b->localPosition(), (Vec2{1, 0}));
}

TEST_F(TweenTest, SequencePlaysStepsInOrderAndFadeUsesOpacity) {
    Entity* e = runtime->createEntity("T");
    auto* faded = e->addComponent<Faded>();
    std::vector<std::string> order;
    Tweens::sequence(e)
        .append(Tweens::makeFade(e, 0.0f, 0.2f))
        .appendCallback([&] { order.push_back("faded"); })
        .appendInterval(0.1f)
        .append(Tweens::makeMove(e, {0, 5}, 0.2f))
        .appendCallback([&] { order.push_back("moved"); });
    // The fade ends at frame 12, the interval at 18 and the move at 30. Frame 14 lies in the gap,
    // and frame 34 below is past the end.
    frames(14);
    EXPECT_FLOAT_EQ(faded->value, 0.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"faded"}));
    frames(20);
    EXPECT_EQ(e->localPosition(), (Vec2{0, 5}));
    EXPECT_EQ(order, (std::vector<std::string>{"faded", "moved"}));
}

// A pulse (up and back) repeated: every loop plays both steps again, and a finite number of
// loops ends where the last loop ends.
TEST_F(TweenTest, ALoopingSequencePlaysItsStepsOnEveryLoop) {
    Entity* forever = runtime->createEntity("Forever");
    Tweens::sequence(forever)
        .append(Tweens::makeScale(forever, {2, 2}, 0.5f))
        .append(Tweens::makeScale(forever, {1, 1}, 0.5f))
        .setLoops(-1);
    Entity* twice = runtime->createEntity("Twice");
    int loopsCompleted = 0;
    Tweens::sequence(twice)
        .append(Tweens::makeMove(twice, {4, 0}, 0.5f))
        .append(Tweens::makeMove(twice, {0, 0}, 0.5f))
        .appendCallback([&] { ++loopsCompleted; })
        .setLoops(2);

    frames(90);  // 1.5 seconds: the second loop's first step has just ended, at its top
    EXPECT_NEAR(forever->localScale().x, 2.0f, 0.05f);
    EXPECT_NEAR(twice->localPosition().x, 4.0f, 0.1f);
    frames(32);  // two loops done (and a frame's rounding)
    EXPECT_NEAR(forever->localScale().x, 1.0f, 0.1f);
    EXPECT_NEAR(twice->localPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(loopsCompleted, 2);
    // Frame 135 is 2.25 s, halfway through the growing step of the third loop.
    frames(13);  // forever goes on; the finite one has ended
    EXPECT_GT(forever->localScale().x, 1.2f);
    EXPECT_NEAR(twice->localPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(loopsCompleted, 2);
}

TEST_F(TweenTest, PathAtConstantSpeedReportsEachWaypoint) {
    Entity* e = runtime->createEntity("T");
    std::vector<int> reached;
    // From the origin the legs are 1, 1 and 2 units long. Waypoints are reported by zero-based
    // index, and the starting point is not one of them.
    Tweens::path(e, {{1, 0}, {1, 1}, {3, 1}}, 4.0f, [&](int i) { reached.push_back(i); });
    frames(61);  // 4 units at 4 units/s is one second
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(e->position(), (Vec2{3, 1}));
}

// Each round of a looping path starts again where the first began and reports its
// waypoints again.
TEST_F(TweenTest, LoopingPathReportsEachWaypointOnEveryRound) {
    Entity* e = runtime->createEntity("T");
    std::vector<int> reached;
    Tweens::path(e, {{2, 0}, {2, 2}}, 4.0f, [&](int i) { reached.push_back(i); }).setLoops(-1);
    frames(121);  // two rounds of 4 units at 4 units/s
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 0, 1}));
    // About 0.12 s into the third round, nearly 0.5 units at 4 units/s. The second round ended at
    // x 2, so this also shows the jump back to the start.
    frames(6);
    EXPECT_GT(e->position().x, 0.2f) << "the third round is on its first leg";
    EXPECT_LT(e->position().x, 1.0f);
    EXPECT_FLOAT_EQ(e->position().y, 0.0f);
}

TEST_F(TweenTest, FailingCallbackEndsOnlyThatTween) {
    Entity* a = runtime->createEntity("A");
    Entity* b = runtime->createEntity("B");
    // Started before b, so an exception escaping the update could keep b from advancing.
    Tweens::move(a, {1, 0}, 0.1f).onUpdate([] { throw std::runtime_error("bad update"); });
    Tweens::move(b, {1, 0}, 0.1f);
    frames(10);
    EXPECT_EQ(b->localPosition(), (Vec2{1, 0}));
    EXPECT_FALSE(errors.empty());
}
