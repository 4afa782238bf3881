/*
 * Checks that a camera shake raises the noise gains for its duration and leaves nothing behind,
 * also when shakes overlap, the rig is stopped or its entity is destroyed. Each test steps a fresh
 * runtime frame by frame. Requests go in through the rig, VirtualCameraManager or EffectsManager,
 * and results are read back from the Camera2D the rig drives. Timed tests set the clock mark
 * before the shake, then look shortly before and after its expected end. Log lines of any level
 * but Info are collected, so reports of dropped requests can be counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/render/camera2d.h"
#include "engine/time/time.h"
#include "game/app/effects_manager.h"
#include "game/player/virtual_camera_component.h"
#include "game/player/virtual_camera_manager.h"

namespace {

class VirtualCameraTest : public ::testing::Test {
protected:
    // The clock is static, so it is reset for each test. The sink goes in before the runtime is
    // built, so problems logged during construction are caught too.
    void SetUp() override {
        engine::Time::reset();
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) problems.emplace_back(line);
        });
        runtime = std::make_unique<engine::Runtime>();
    }
    // The runtime goes first, while the sink still works, so lines logged during its destruction
    // are kept. The sink holds this fixture's address and must be removed before the fixture dies.
    void TearDown() override {
        runtime.reset();
        engine::Log::setSink(nullptr);
    }
    // The frame run here lets the rig's start, which clears the amplitude gain, pass before a test
    // sets any gain. Zero damping lets the view reach a followed target without easing.
    VirtualCameraComponent* makeCamera(const char* name = "Main Camera") {
        engine::Entity* e = runtime->createEntity(name);
        e->addComponent<engine::Camera2D>()->damping = {0.0f, 0.0f};
        auto* rig = e->addComponent<VirtualCameraComponent>();
        runtime->runFrames(1);
        return rig;
    }
    // Runs frames until `seconds` of game time have passed since the test's clock mark.
    void runUntil(double seconds) {
        while (engine::Time::time() + 1e-9 < mark + seconds) runtime->runFrames(1);
    }
    float amplitude(VirtualCameraComponent* rig) const { return rig->Camera()->amplitudeGain; }

    // Times given to runUntil count from here, not from the previous call: runUntil(0.28) and then
    // runUntil(0.32) adds about 0.04 seconds.
    double mark = 0.0;
    std::vector<std::string> problems;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(VirtualCameraTest, ShakeDrivesTheNoiseGainsForItsDuration) {
    VirtualCameraComponent* rig = makeCamera();
    rig->Camera()->amplitudeGain = 0.7f;  // whatever the scene left: the start clears it
    // The rig has already started in makeCamera, so this frame must leave 0.7 alone: clearing
    // belongs to the start, not to each frame.
    runtime->runFrames(1);
    EXPECT_EQ(amplitude(rig), 0.7f);

    mark = engine::Time::time();
    VirtualCameraManager::Shake(0.3f);
    EXPECT_FLOAT_EQ(amplitude(rig), 1.2f);
    EXPECT_FLOAT_EQ(rig->Camera()->frequencyGain, 2.0f);
    // 0.28 and 0.32 lie 0.02 seconds either side of the end at 0.3, which leaves room for the end
    // to fall on a whole frame.
    runUntil(0.28);
    EXPECT_FLOAT_EQ(amplitude(rig), 1.2f);
    EXPECT_NE(rig->Camera()->shakeOffset(), engine::Vec2{}) << "the noise module moves the view";
    runUntil(0.32);
    EXPECT_EQ(amplitude(rig), 0.0f);
    runtime->runFrames(1);
    EXPECT_EQ(rig->Camera()->shakeOffset(), engine::Vec2{});
}

TEST_F(VirtualCameraTest, SceneStartClearsAShakeLeftInTheCamera) {
    engine::Entity* e = runtime->createEntity("Main Camera");
    // Set before the rig exists, so the rig's first frame finds 0.9 and has to bring it to 0.
    e->addComponent<engine::Camera2D>()->amplitudeGain = 0.9f;
    auto* rig = e->addComponent<VirtualCameraComponent>();
    runtime->runFrames(1);
    EXPECT_EQ(amplitude(rig), 0.0f);
}

TEST_F(VirtualCameraTest, OverlappingShakesAllEndWithTheFirst) {
    VirtualCameraComponent* rig = makeCamera();
    mark = engine::Time::time();
    VirtualCameraManager::Shake(0.3f);
    runUntil(0.2);
    // On its own this shake would last from 0.2 to 0.5, but the end of the first at 0.3 clears the
    // gain for both.
    VirtualCameraManager::Shake(0.3f);
    EXPECT_FLOAT_EQ(amplitude(rig), 1.2f);
    runUntil(0.28);
    EXPECT_FLOAT_EQ(amplitude(rig), 1.2f);
    runUntil(0.32);
    EXPECT_EQ(amplitude(rig), 0.0f) << "the first shake's end stops the second";
    runUntil(0.6);
    EXPECT_EQ(amplitude(rig), 0.0f);
}

TEST_F(VirtualCameraTest, ShakeAfterABurstRunsItsFullTime) {
    VirtualCameraComponent* rig = makeCamera();
    mark = engine::Time::time();
    VirtualCameraManager::Shake(0.3f);
    runUntil(0.2);
    VirtualCameraManager::Shake(0.3f);
    runUntil(0.4);
    VirtualCameraManager::Shake(0.3f);  // the burst is over: nothing of it may cut this one short
    // The third shake runs from 0.4 to 0.7. Were the second one's end at 0.5 still pending, it
    // would clear the gain early and this check would read 0.
    runUntil(0.68);
    EXPECT_FLOAT_EQ(amplitude(rig), 1.2f);
    runUntil(0.72);
    EXPECT_EQ(amplitude(rig), 0.0f);
}

// The steps are plain function pointers, so the lambdas passed in must capture nothing and get the
// rig as their argument.
struct InterruptCase {
    const char* name;
    void (*interrupt)(VirtualCameraComponent*);
    void (*resume)(VirtualCameraComponent*);
    friend void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }
};

class ShakeInterruptTest : public VirtualCameraTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(ShakeInterruptTest, StoppingTheCameraMidShakeLeavesNoShake) {
    VirtualCameraComponent* rig = makeCamera();
    mark = engine::Time::time();
    rig->Shake(1.0f);
    runUntil(0.3);
    // No frame runs between the interrupt and the check, so the interrupt itself must clear the
    // gain.
    GetParam().interrupt(rig);
    EXPECT_EQ(amplitude(rig), 0.0f);
    GetParam().resume(rig);
    runUntil(0.5);
    EXPECT_EQ(amplitude(rig), 0.0f) << "the shake routine was stopped, not paused";

    // Started at 0.5, this shake is due to end at 1.5. The interrupted one would have ended at
    // 1.0, so a gain of 1.2 at time 1.2 shows that its end never came.
    rig->Shake(1.0f);  // a new shake is not cut short by the interrupted one
    runUntil(1.2);
    EXPECT_FLOAT_EQ(amplitude(rig), 1.2f);
    runUntil(1.52);
    EXPECT_EQ(amplitude(rig), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Interrupts, ShakeInterruptTest,
    ::testing::Values(
        InterruptCase{"ComponentDisabled", [](VirtualCameraComponent* r) { r->setEnabled(false); },
                      [](VirtualCameraComponent* r) { r->setEnabled(true); }},
        InterruptCase{"EntityDeactivated", [](VirtualCameraComponent* r) { r->entity().setActive(false); },
                      [](VirtualCameraComponent* r) { r->entity().setActive(true); }},
        InterruptCase{"StopShake", [](VirtualCameraComponent* r) { r->StopShake(); }, [](VirtualCameraComponent*) {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualCameraTest, FollowTargetIsTrackedByTheRig) {
    VirtualCameraComponent* rig = makeCamera();
    engine::Entity* soldier = runtime->createEntity("Soldier");
    soldier->setPosition({6, 2});
    VirtualCameraManager::SetCameraFollow(soldier);
    EXPECT_TRUE(rig->Camera()->follow.refersTo(soldier));
    runtime->runFrames(2);
    EXPECT_NEAR(rig->Camera()->viewCenter().x, 6.0f, 0.01f);
    EXPECT_NEAR(rig->Camera()->viewCenter().y, 2.0f, 0.01f);
}

TEST_F(VirtualCameraTest, EachScenesCameraTakesTheSlotAndADeadOneDropsRequests) {
    VirtualCameraComponent* first = makeCamera("First");
    VirtualCameraComponent* second = makeCamera("Second");
    VirtualCameraManager::Shake(0.3f);
    EXPECT_EQ(amplitude(first), 0.0f);
    EXPECT_FLOAT_EQ(amplitude(second), 1.2f);

    runtime->destroy(&second->entity());
    // The frame lets the destruction take effect. The first camera is still alive, but the slot is
    // not handed back to it, so the requests below reach no camera.
    runtime->runFrames(1);
    EXPECT_FALSE(VirtualCameraManager::HasVirtualCameraComponent());
    engine::Entity* target = runtime->createEntity("Target");
    VirtualCameraManager::Shake(0.3f);
    VirtualCameraManager::SetCameraFollow(target);
    EXPECT_EQ(amplitude(first), 0.0f);
    EXPECT_FALSE(first->Camera()->follow);
    EXPECT_EQ(problems.size(), 1u) << "a missing camera is reported once";
}

// Hits, blasts and attacks shake through EffectsManager: the camera's registration is what
// makes their shakes reach it, and a dead camera drops them as its own requests are dropped.
TEST_F(VirtualCameraTest, ShakesAskedOfTheEffectsManagerReachTheRegisteredCamera) {
    VirtualCameraComponent* rig = makeCamera();
    mark = engine::Time::time();
    EffectsManager::Shake(EffectsManager::ExplosionShake);
    EXPECT_FLOAT_EQ(amplitude(rig), 1.2f);
    runUntil(0.32);
    EXPECT_EQ(amplitude(rig), 0.0f);

    runtime->destroy(&rig->entity());
    runtime->runFrames(1);
    EffectsManager::Shake(0.3f);
    VirtualCameraManager::Shake(0.3f);
    EXPECT_EQ(problems.size(), 1u) << "a missing camera is reported once, whoever asks";
}

TEST_F(VirtualCameraTest, RigFindsItsCameraByPath) {
    engine::Entity* rigEntity = runtime->createEntity("Rig");
    engine::Entity* cam = runtime->createEntity("Lens", rigEntity);
    cam->addComponent<engine::Camera2D>();
    // The rig is added while its entity is inactive, so the path is set before activation can look
    // for the camera.
    rigEntity->setActive(false);
    auto* rig = rigEntity->addComponent<VirtualCameraComponent>();
    rig->virtualCamera = "Lens";
    rigEntity->setActive(true);
    EXPECT_EQ(rig->Camera(), cam->getComponent<engine::Camera2D>());
    EXPECT_TRUE(problems.empty());
}

}  // namespace
