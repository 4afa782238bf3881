/*
 * Tests things that change over time: particle emitters and the camera that follows a target and
 * shakes. Many particle tests call simulate with a chosen step, so the expected counts follow from
 * simple sums, while the others go through frames, which also brings in the game clock and
 * component start-up. Both fixtures build their entities in the runtime that EngineTest provides.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/entity.h"
#include "engine/platform/random.h"
#include "engine/render/camera2d.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/scene_manager.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

class ParticleTest : public EngineTest {
protected:
    // Gives a burst of 10 living 0.5 s within a 1 s emission; tests change fields afterwards but
    // before play. With playOnStart off, the emitter waits for that call, so a test knows exactly
    // when its time begins. The entity keeps the component, so callers do not delete it.
    ParticleEmitter* emitter(bool playOnStart = false) {
        auto* e = runtime->createEntity("Sparks")->addComponent<ParticleEmitter>();
        e->playOnStart = playOnStart;
        e->burstCount = 10;
        e->lifetime = 0.5f;
        e->duration = 1.0f;
        return e;
    }
};

// The burst appears in play itself, before any time passes. At 0.4 s the particles live, at 0.6 s
// they are past their 0.5 s, and at 1.1 s the 1 s emission is over as well.
TEST_F(ParticleTest, BurstLivesItsLifetimeThenTheEmitterStopsPlaying) {
    auto* e = emitter();
    EXPECT_FALSE(e->isPlaying());
    e->play();
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(e->particleCount(), 10u);
    e->simulate(0.4f);
    EXPECT_EQ(e->particleCount(), 10u);
    e->simulate(0.2f);
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_TRUE(e->isPlaying()) << "still inside its one-second emission";
    e->simulate(0.5f);
    EXPECT_FALSE(e->isPlaying());
    e->simulate(2.0f);
    EXPECT_EQ(e->particleCount(), 0u) << "a finished burst does not repeat";
}

TEST_F(ParticleTest, LoopingEmitterBurstsAgainEachCycle) {
    auto* e = emitter();
    e->looping = true;
    // A lifetime longer than the whole test lets the bursts add up, so the count tells how many
    // cycles have begun.
    e->lifetime = 5.0f;
    e->play();
    e->simulate(0.99f);
    EXPECT_EQ(e->particleCount(), 10u);
    e->simulate(0.02f);
    EXPECT_EQ(e->particleCount(), 20u);
    // This single step goes from 1.01 s to 3.01 s and crosses two cycle starts, and both must
    // burst: 20 + 2 x 10 = 40.
    e->simulate(2.0f);
    EXPECT_EQ(e->particleCount(), 40u);
    EXPECT_TRUE(e->isPlaying());
}

TEST_F(ParticleTest, RateEmitsEvenlyAndStopEndsEmission) {
    auto* e = emitter();
    e->burstCount = 0;
    e->rate = 30.0f;
    e->lifetime = 10.0f;
    e->duration = 5.0f;
    e->play();
    // Each step is worth 30 / 60 = half a particle, so the fraction has to carry over between
    // steps; 30 steps make 15.
    for (int i = 0; i < 30; ++i) e->simulate(1.0f / 60.0f);
    EXPECT_EQ(e->particleCount(), 15u);
    e->stop();
    EXPECT_FALSE(e->isEmitting());
    EXPECT_TRUE(e->isPlaying()) << "live particles keep it playing";
    e->simulate(1.0f);
    EXPECT_EQ(e->particleCount(), 15u);
    // With true the live particles go as well, so the emitter stops playing at once instead of
    // waiting for them to expire.
    e->stop(true);
    EXPECT_FALSE(e->isPlaying());
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    auto* e = emitter();
    e->burstCount = 50;
    e->maxParticles = 12;
    e->play();
    EXPECT_EQ(e->particleCount(), 12u);
}

TEST_F(ParticleTest, ParticlesMoveAtTheirSpeedWithinTheSpreadAndFall) {
    auto* e = emitter();
    e->entity().setPosition({2, 1});
    e->speed = 4.0f;
    e->angle = 0.0f;
    e->spread = 0.0f;
    e->gravity = {0, -10};
    e->play();
    e->simulate(0.25f);
    for (const auto& p : e->particles()) {
        EXPECT_NEAR(p.position.x, 3.0f, 1e-4f);
        EXPECT_NEAR(p.position.y, 1.0f - 0.625f, 1e-4f);
    }
}

TEST_F(ParticleTest, PlayOnStartRunsWithTheGameClockAndPausesWithIt) {
    auto* e = emitter(true);
    frames(1);
    EXPECT_EQ(e->particleCount(), 10u);
    Time::setTimeScale(0.0f);
    frames(120);
    EXPECT_EQ(e->particleCount(), 10u) << "paused time freezes particles";
    // The time scale is static state, so it must return to 1 before the particles can age and die.
    Time::setTimeScale(1.0f);
    frames(40);
    EXPECT_EQ(e->particleCount(), 0u);
}

TEST_F(ParticleTest, DeactivatingClearsParticles) {
    auto* e = emitter(true);
    frames(1);
    e->entity().setActive(false);
    EXPECT_FALSE(e->isPlaying());
}

class CameraTest : public EngineTest {
protected:
    // The base SetUp has to run first, since it provides the runtime that creates both entities.
    void SetUp() override {
        EngineTest::SetUp();
        camera = runtime->createEntity("Camera")->addComponent<Camera2D>();
        target = runtime->createEntity("Target");
    }
    Camera2D* camera = nullptr;
    Entity* target = nullptr;
};

TEST_F(CameraTest, FollowWithoutDampingSnapsToTheTargetPlusOffset) {
    camera->follow = target;
    camera->damping = {0, 0};
    camera->followOffset = {1, 2};
    target->setPosition({10, -3});
    frames(1);
    EXPECT_EQ(camera->entity().position(), (Vec2{11, -1}));
}

// Damping works per axis: y has none and arrives in the first frame, while x covers a small part
// of its 10 units at first and about 95 percent after 30 frames.
TEST_F(CameraTest, DampingClosesMostOfTheGapInTheDampingTime) {
    camera->follow = target;
    camera->damping = {0.5f, 0.0f};
    target->setPosition({10, 4});
    frames(1);
    EXPECT_GT(camera->entity().position().x, 0.0f);
    EXPECT_LT(camera->entity().position().x, 2.0f);
    EXPECT_FLOAT_EQ(camera->entity().position().y, 4.0f);
    frames(29);
    EXPECT_NEAR(camera->entity().position().x, 9.5f, 0.2f);
    frames(120);
    EXPECT_NEAR(camera->entity().position().x, 10.0f, 0.01f);
}

// The view is 20 x 11.25 units. On x the target at -50 is held at 0 + 10, half a view from the
// left bound. On y the 8 units of room cannot hold the view, so the camera sits at their middle,
// 4, wherever the target is.
TEST_F(CameraTest, BoundsKeepTheViewInsideAndCentreWhenTooSmall) {
    camera->follow = target;
    camera->damping = {0, 0};
    camera->useBounds = true;
    camera->boundsMin = {0, 0};
    camera->boundsMax = {100, 8};  // shorter than the 11.25 visible
    target->setPosition({-50, 30});
    frames(1);
    EXPECT_NEAR(camera->entity().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(camera->entity().position().y, 4.0f, 1e-4f);
}

TEST_F(CameraTest, DestroyedTargetLeavesTheCameraWhereItIs) {
    camera->follow = target;
    camera->damping = {0, 0};
    target->setPosition({5, 5});
    frames(1);
    runtime->destroy(target);
    frames(2);
    // The reference to the target turns false once the entity is destroyed, so the camera can tell
    // that it is gone and stays put.
    EXPECT_FALSE(camera->follow);
    EXPECT_EQ(camera->entity().position(), (Vec2{5, 5}));
}

TEST_F(CameraTest, NoiseShakesOnlyWithAmplitudeGainAndStaysWithinIt) {
    frames(30);
    EXPECT_EQ(camera->shakeOffset(), (Vec2{}));
    camera->amplitudeGain = 2.0f;
    camera->frequencyGain = 1.0f;
    float biggest = 0.0f;
    Vec2 previous = camera->shakeOffset();
    int changes = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        const Vec2 s = camera->shakeOffset();
        biggest = std::max({biggest, std::fabs(s.x), std::fabs(s.y)});
        changes += !(s == previous);
        previous = s;
    }
    // The lower limit and the count of changes rule out a shake that is stuck or too small to see;
    // the upper limit is the noise amplitude times the gain of 2.
    EXPECT_GT(biggest, 0.02f);
    EXPECT_LE(biggest, camera->noiseAmplitude * 2.0f + 1e-5f);
    EXPECT_GT(changes, 100);
    // The shake is added for the view and kept out of the entity's position, so it cannot build up
    // there or disturb following.
    EXPECT_EQ(camera->viewCenter(), camera->entity().position() + camera->shakeOffset());
    camera->amplitudeGain = 0.0f;
    frames(1);
    EXPECT_EQ(camera->shakeOffset(), (Vec2{}));
}

TEST_F(CameraTest, FrequencyGainZeroFreezesTheShake) {
    camera->amplitudeGain = 1.0f;
    frames(10);
    camera->frequencyGain = 0.0f;
    // The comparison is with the offset held at this moment, not with zero: no frequency stops the
    // motion, while no amplitude removes the shake.
    const Vec2 held = camera->shakeOffset();
    frames(10);
    EXPECT_EQ(camera->shakeOffset(), held);
}

TEST_F(CameraTest, SceneDataNamesTheFollowTarget) {
    // In nlohmann's brace lists, a list made up of pairs that begin with a string becomes an
    // object and other lists become arrays, so {7, 1} is an array.
    nlohmann::json scene = {{"entities",
                             {{{"name", "Hero"}, {"position", {7, 1}}},
                              {{"name", "Cam"},
                               {"components", {{{"type", "Camera2D"}, {"follow", "Hero"}, {"damping", {0, 0}}}}}}}}};
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson("Follow", scene));
    frames(1);
    // The camera is looked up by name because the one under test comes from the scene data, not
    // from the fixture.
    auto* cam = runtime->find("Cam")->getComponent<Camera2D>();
    ASSERT_TRUE(cam->follow);
    EXPECT_EQ(cam->entity().position(), (Vec2{7, 1}));
}

}  // namespace
