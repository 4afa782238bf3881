// The state stream on a fake service: the owner writes position, rotation and velocity at the
// send rate; the copy leads each message once by velocity x delay (delay from the relay's stamp,
// clamped), keeps the received velocity, smooths 10% a frame, and settles after 0.5 s of silence.
#include <cmath>
#include <limits>

#include "engine/physics/rigid_body.h"
#include "game/arena/network_values.h"
#include "game/arena/super_sync_component.h"
#include "tests/arena/arena_session_fixture.h"

namespace {

// Puts a second player's copy next to the device's own character, so one test can watch what is
// sent and another what is received.
class ArenaSyncTest : public ArenaSessionTest {
protected:
    void SetUp() override {
        ArenaSessionTest::SetUp();
        Launch();
        ASSERT_TRUE(RunUntilSpawned());
        // Reported straight to the manager instead of through the fake's Instantiate, which would
        // make the device's own user the owner. The two frames let the copy come to life before
        // its components are fetched.
        MultiplayerServiceManager::Instantiated(Other());
        session->StepFrames(2);
        copy = Character("bob");
        ASSERT_TRUE(copy);
        sync = copy->entity().getComponent<SuperSyncComponent>();
        body = copy->entity().getComponent<engine::RigidBody2D>();
        ASSERT_TRUE(sync && body);
        madeAt = copy->entity().position();
    }

    // The order position, rotation, velocity is part of the format: the receiver drops the same
    // values in another order.
    static NetworkValues State(engine::Vec2 position, engine::Vec2 velocity, float degrees = 0.0f) {
        return {services::RelayVec3{position.x, position.y, 0.0f}, QuaternionOfDegrees(degrees),
                services::RelayVec2{velocity.x, velocity.y}};
    }
    // A state bob sent `delay` seconds before the service's time now.
    void receive(const NetworkValues& values, double delay = 0.0) {
        // The fake's clock stands at 100 unless a test moves it, so a delay of 0.1 is stamped 99.9
        // and a delay of -0.1 is stamped 100.1, ahead of the clock.
        MultiplayerServiceManager::State(50, "bob", values, service->time - delay);
    }

    MultiplayerCharacterComponent* copy = nullptr;
    SuperSyncComponent* sync = nullptr;
    engine::RigidBody2D* body = nullptr;
    engine::Vec2 madeAt;
};

TEST_F(ArenaSyncTest, TheOwnerStreamsPositionRotationAndVelocityAtTheSendRate) {
    // States sent during the set-up are thrown away, so one second of 60 frames at 20 sends a
    // second gives 20, with one either way for where the second begins.
    service->states.clear();
    session->StepFrames(FramesPerSecond);
    EXPECT_NEAR(static_cast<double>(service->states.size()), 20.0, 1.0);
    ASSERT_FALSE(service->states.empty());
    const auto& last = service->states.back();
    // The fake numbers its objects from 1, and the own character is the first it makes.
    EXPECT_EQ(last.viewId, 1u);
    ASSERT_EQ(last.values.size(), 3u);
    const auto position = ReadVec3(last.values[0]);
    ASSERT_TRUE(position);
    const engine::Vec2 own = Character("ann")->entity().position();
    EXPECT_NEAR(position->x, own.x, 0.2f);
    EXPECT_TRUE(ReadQuat(last.values[1]));
    EXPECT_TRUE(ReadVec2(last.values[2]));
}

TEST_F(ArenaSyncTest, EachMessageLeadsOnceByVelocityTimesTheClampedDelay) {
    // The lead is the size of the delay in seconds, capped at 0.25. A stamp 0.1 ahead therefore
    // leads like one 0.1 late, and 3 seconds late puts x at 10 + 4 x 0.25 = 11.
    const struct {
        const char* name;
        double delay;
        float lead;
    } cases[] = {
        {"on time", 0.0, 0.0f},
        {"a tenth of a second late", 0.1, 0.1f},
        {"stamped ahead of this clock", -0.1, 0.1f},
        {"far too late", 3.0, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        receive(State({10, 5}, {4, 0}), c.delay);
        // No frame runs between the message and these checks, so the lead is applied on arrival.
        // Each case starts again from the reported 10, so leads do not add up.
        EXPECT_NEAR(sync->realPosition.x, 10.0f + 4.0f * c.lead, 1e-4f);
        EXPECT_NEAR(sync->remoteVelocity.x, 4.0f * c.lead, 1e-4f);
        EXPECT_EQ(body->velocity(), (engine::Vec2{4, 0})) << "the received velocity, kept";
    }
}

TEST_F(ArenaSyncTest, TheCopyMovesATenthOfTheWayEachFrameAndItsSpeedNeverGrowsWithoutMessages) {
    const engine::Vec2 target{madeAt.x + 10.0f, madeAt.y};
    receive(State(target, {0, 0}));
    session->StepFrame();
    // The gap is 10 units and the reported velocity is zero, so a tenth of the way is 1 unit.
    EXPECT_NEAR(copy->entity().position().x, madeAt.x + 1.0f, 0.02f);

    receive(State(target, {3, 0}), 0.1);
    // Twenty frames are a third of a second, still inside the half second in which the copy trusts
    // the last velocity.
    for (int frame = 0; frame < FramesPerSecond / 3; ++frame) {
        session->StepFrame();
        EXPECT_LE(std::fabs(body->velocity().x), 3.0f + 1e-4f) << "frame " << frame;
    }
    // Now 40 frames, about 0.67 s, have passed since the message. The target falls back from the
    // led 0.3 units ahead to the position actually reported.
    session->StepFrames(FramesPerSecond / 3);  // past 0.5 s without a message
    EXPECT_EQ(body->velocity(), engine::Vec2{});
    EXPECT_NEAR(sync->realPosition.x, target.x, 1e-4f) << "the lead stops";
    // Sixty frames at 10% leave 0.9^60, under 0.2%, of the gap, so even 9 units shrink to about
    // 0.02.
    session->StepFrames(FramesPerSecond);
    EXPECT_NEAR(copy->entity().position().x, target.x, 0.05f) << "settled on the last report";
}

TEST_F(ArenaSyncTest, TheCopyStaysWhereItWasMadeUntilTheFirstMessage) {
    session->StepFrames(FramesPerSecond);
    // Compared exactly, so even a slight pull towards a target nobody sent would fail.
    EXPECT_EQ(copy->entity().position(), madeAt);
    EXPECT_FALSE(sync->HasReceived());
}

TEST_F(ArenaSyncTest, AStateThatIsNotAPositionARotationAndAVelocityIsDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case below bends this valid state in one way, so the fault named is the only reason to
    // drop it.
    const NetworkValues good = State({5, 5}, {1, 0});
    const struct {
        const char* name;
        NetworkValues values;
    } cases[] = {
        {"nothing", {}},
        {"two values", {good[0], good[1]}},
        {"four values", {good[0], good[1], good[2], good[2]}},
        {"values out of order", {good[1], good[0], good[2]}},
        {"a position that is no number", {services::RelayVec3{nan, 5, 0}, good[1], good[2]}},
        {"an endless velocity", {good[0], good[1], services::RelayVec2{std::numeric_limits<float>::infinity(), 0}}},
        {"a rotation of nothing", {good[0], services::RelayQuat{0, 0, 0, 0}, good[2]}},
        {"a position as a text", {std::string("5,5"), good[1], good[2]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        receive(c.values);
        EXPECT_FALSE(sync->HasReceived());
        EXPECT_EQ(body->velocity(), engine::Vec2{});
    }
    // Equality also proves that a bad state is counted once, not once per bad value.
    EXPECT_EQ(sync->DroppedStates(), std::size(cases));
    EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Warning, "dropped: expected a position, a rotation and a velocity"));
    // The values are the valid ones this time, so only the sender's name can be the reason they
    // are ignored.
    MultiplayerServiceManager::State(50, "mallory", good, service->time);
    EXPECT_FALSE(sync->HasReceived()) << "only the owner's states count";
}

}  // namespace
