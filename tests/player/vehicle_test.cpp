// The chopper and the submarine on the fixed step: the speeds their controls give, the turns,
// a respawn's stop and placement, immortality, hiding, and taking the player's place.
#include <cmath>

#include "engine/tween/tween_manager.h"
#include "game/player/player_arms.h"
#include "game/player/player_chopper_component.h"
#include "game/player/player_submarine_component.h"
#include "player/player_soldier_fixture.h"
#include "support/feedback_recorder.h"
#include "support/player_doubles.h"

namespace {

class VehicleTest : public SoldierTest {
protected:
    void SetUp() override {
        SoldierTest::SetUp();
        runtime->physics().setGravity({0.0f, kGravity});
    }

    // The packaged vehicle, up in the air clear of the ground, started.
    template <class Vehicle>
    Vehicle* spawn(const char* templateName, engine::Vec2 at = {0.0f, 10.0f}) {
        vehicle = runtime->instantiate(templateName);
        vehicle->setPosition(at);
        frames(1);
        return vehicle->getComponent<Vehicle>();
    }

    engine::Vec2 vehicleVelocity() const { return vehicle->getComponent<engine::RigidBody2D>()->velocity(); }
    static float steps(int n) { return static_cast<float>(n) * engine::Time::fixedDeltaTime(); }

    FeedbackRecorder feedback;
    engine::Entity* vehicle = nullptr;
};

// ---------------------------------------------------------------- chopper

struct ChopperCase {
    const char* name;
    std::vector<const char*> commands;  // sent one a frame
    int framesAfter;
    float vx, vy;  // in units of the chopper's moveSpeed (vx) and ClimbSpeed (vy)
};

void PrintTo(const ChopperCase& c, std::ostream* os) { *os << c.name; }

class ChopperFlightTest : public VehicleTest, public ::testing::WithParamInterface<ChopperCase> {};

// The chopper is weightless: each press and release sets its speed, which it keeps.
TEST_P(ChopperFlightTest, ControlsSetTheSpeedItKeeps) {
    auto* chopper = spawn<PlayerChopperComponent>("Player/Chopper");
    ASSERT_NE(chopper, nullptr);
    for (const char* command : GetParam().commands) {
        send(command);
        frames(1);
    }
    frames(GetParam().framesAfter);
    EXPECT_NEAR(vehicleVelocity().x, GetParam().vx * chopper->moveSpeed, 1e-3f);
    EXPECT_NEAR(vehicleVelocity().y, GetParam().vy * PlayerChopperComponent::ClimbSpeed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Chopper, ChopperFlightTest,
    ::testing::Values(ChopperCase{"ItHangsStillBeforeItsFirstClimb", {}, 60, 0, 0},
                      ChopperCase{"ClimbHeldKeepsRisingAndFlyingForward", {"JumpDown"}, 180, 1, 1},
                      ChopperCase{"ReleasedItSinksStillFlyingForward", {"JumpDown", "JumpUp"}, 60, 1, -1},
                      ChopperCase{"AReleaseBeforeAnyClimbSinksStraightDown", {"JumpUp"}, 30, 0, -1},
                      ChopperCase{"MovingFiringAndThrowingDoNothing",
                                  {"MoveLeftDown", "MoveRightDown", "FireDown", "Grenade", "FireUp"}, 30, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The nose tilts up over a second on a climb and down on a release; a release half-way
// through the climb's tilt turns it down from there, the climb's tween gone.
TEST_F(VehicleTest, ChopperTiltsWithOneTurnAtATime) {
    spawn<PlayerChopperComponent>("Player/Chopper");
    send("JumpDown");
    frames(60);
    EXPECT_NEAR(vehicle->localRotation(), PlayerChopperComponent::NoseDegrees, 0.01f);
    send("JumpUp");
    frames(30);
    send("JumpDown");
    frames(2);
    send("JumpUp");
    frames(61);
    EXPECT_NEAR(vehicle->localRotation(), -PlayerChopperComponent::NoseDegrees, 0.01f) << "only the last turn runs";
}

// A respawn stops the chopper (speed, forward speed and tilt all gone, the tilt's tween too)
// and places it at rest, even after a release between the death and the placement; it stays
// put until its next climb.
TEST_F(VehicleTest, ARespawnedChopperStaysWhereItIsPut) {
    auto* chopper = spawn<PlayerChopperComponent>("Player/Chopper");
    send("JumpDown");
    frames(20);
    PlayerManager::StopMovement(ConstantsManager::LocalPlayerId);
    PlayerManager::ShowPlayer(false, ConstantsManager::LocalPlayerId);
    send("JumpUp");
    frames(5);
    PlayerManager::SetPlayerPosition({3.0f, 12.0f}, ConstantsManager::LocalPlayerId);
    PlayerManager::ShowPlayer(true, ConstantsManager::LocalPlayerId);
    frames(90);
    EXPECT_FLOAT_EQ(chopper->MoveX(), 0.0f);
    EXPECT_NEAR(vehicle->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(vehicle->position().y, 12.0f, 1e-3f) << "no drift after the respawn";
    EXPECT_FLOAT_EQ(vehicle->localRotation(), 0.0f) << "no tilt left running";
    send("JumpDown");
    frames(1);
    EXPECT_NEAR(vehicleVelocity().x, chopper->moveSpeed, 1e-3f);
}

// ---------------------------------------------------------------- submarine

struct SteerCase {
    const char* name;
    std::vector<const char*> commands;  // sent one a frame, before the steps counted
    float turnsPerStep;                 // +1 counter-clockwise, -1 clockwise, 0 none
};

void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

class SubmarineSteerTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

// Each physics step turns the thrusters by rotateSpeed x the step, the way of the turn held;
// with both held the one pressed last; letting go of one turns the way of the other.
TEST_P(SubmarineSteerTest, ThrustersTurnTheWayHeld) {
    auto* submarine = spawn<PlayerSubmarineComponent>("Player/Submarine");
    ASSERT_NE(submarine, nullptr);
    engine::Entity* hull = vehicle->find("Hull");
    for (const char* command : GetParam().commands) {
        send(command);
        frames(1);
    }
    const float before = hull->localRotation();
    frames(30);
    EXPECT_NEAR(hull->localRotation() - before, GetParam().turnsPerStep * submarine->rotateSpeed * steps(30), 1e-2f);
    EXPECT_FLOAT_EQ(vehicle->localRotation(), 0.0f) << "the hull's body never turns";
}

INSTANTIATE_TEST_SUITE_P(
    Submarine, SubmarineSteerTest,
    ::testing::Values(SteerCase{"LeftTurnsCounterClockwise", {"MoveLeftDown"}, 1},
                      SteerCase{"RightTurnsClockwise", {"MoveRightDown"}, -1},
                      SteerCase{"BothHeldTurnTheWayPressedLast", {"MoveLeftDown", "MoveRightDown"}, -1},
                      SteerCase{"BothHeldTheOtherWayRound", {"MoveRightDown", "MoveLeftDown"}, 1},
                      SteerCase{"LettingGoOfTheLastTurnsTheWayStillHeld", {"MoveLeftDown", "MoveRightDown", "MoveRightUp"}, 1},
                      SteerCase{"LettingGoOfTheFirstKeepsTheLast", {"MoveLeftDown", "MoveRightDown", "MoveLeftUp"}, -1},
                      SteerCase{"BothLetGoStops", {"MoveLeftDown", "MoveRightDown", "MoveLeftUp", "MoveRightUp"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Thrust pushes along the thrusters' heading every step while held; let go, the submarine
// drifts on; a stop (a respawn) ends the drift.
TEST_F(VehicleTest, SubmarineThrustsDriftsAndStops) {
    auto* submarine = spawn<PlayerSubmarineComponent>("Player/Submarine");
    send("MoveLeftDown");
    frames(static_cast<int>(std::round(45.0f / submarine->rotateSpeed / engine::Time::fixedDeltaTime())));
    send("MoveLeftUp");
    frames(1);
    const engine::Vec2 heading = submarine->ThrustDirection();
    EXPECT_NEAR(std::atan2(heading.y, heading.x) * engine::kRadToDeg, 45.0f, 1.5f);

    send("JumpDown");
    frames(30);
    const engine::Vec2 pushed = vehicleVelocity();
    EXPECT_GT(pushed.length(), 1.0f);
    EXPECT_NEAR(std::atan2(pushed.y, pushed.x) * engine::kRadToDeg, 45.0f, 2.0f) << "it goes the way it points";
    send("JumpUp");
    frames(10);
    EXPECT_GT(vehicleVelocity().length(), 0.5f) << "released, it drifts";

    PlayerManager::StopMovement(ConstantsManager::LocalPlayerId);
    EXPECT_EQ(vehicleVelocity(), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(submarine->IsMoving());
    const engine::Vec2 stopped = vehicle->position();
    frames(30);
    EXPECT_NEAR(engine::distance(vehicle->position(), stopped), 0.0f, 1e-3f);
    PlayerManager::SetPlayerPosition({4.0f, 9.0f}, ConstantsManager::LocalPlayerId);
    EXPECT_NEAR(std::atan2(submarine->ThrustDirection().y, submarine->ThrustDirection().x) * engine::kRadToDeg, 45.0f, 1.5f)
        << "the thrusters keep their turn";
}

// ---------------------------------------------------------------- both

class VehicleKindTest : public VehicleTest, public ::testing::WithParamInterface<const char*> {};

// A vehicle is the local player: it takes the registry's place and is armed with the equipped
// weapon and grenade (which set the ammunition shown; the vehicle itself ignores them).
TEST_P(VehicleKindTest, TakesThePlayersPlace) {
    std::vector<std::string> armed;
    PlayerArmsManager::SetArmStep([&](EnumWeapon weapon, EnumGrenade grenade, const std::string& id) {
        armed.push_back(std::string(ToString(weapon)) + " " + ToString(grenade) + " " + id);
    });
    vehicle = runtime->instantiate(GetParam());
    frames(1);
    ASSERT_TRUE(PlayerManager::IsRegistered(ConstantsManager::LocalPlayerId));
    EXPECT_EQ(PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId), vehicle);
    EXPECT_EQ(armed, (std::vector<std::string>{"DefaultWeapon DefaultGrenade LocalPlayerId"}));
}

// Immortality lasts two seconds, its blinks with it; hiding the vehicle shows an explosion
// where it was.
TEST_P(VehicleKindTest, BlinksImmortalAndExplodesWhenHidden) {
    vehicle = runtime->instantiate(GetParam());
    vehicle->setPosition({2.0f, 10.0f});
    frames(1);
    PlayerManager::StartImmortal(ConstantsManager::LocalPlayerId);
    frames(static_cast<int>(PlayerManager::ImmortalTime * 60.0f) - 1);
    EXPECT_TRUE(PlayerManager::GetIsImmortal());
    frames(2);
    EXPECT_FALSE(PlayerManager::GetIsImmortal());

    feedback.events.clear();
    PlayerManager::ShowPlayer(false, ConstantsManager::LocalPlayerId);
    EXPECT_FALSE(vehicle->activeSelf());
    EXPECT_EQ(feedback.count("effect Explosion at " + vehicle->name()), 1);
}

// With a player already registered the vehicle leaves the registry alone and says so.
TEST_P(VehicleKindTest, ASkippedRegistrationIsLogged) {
    engine::Entity* first = runtime->createEntity("First");
    PlayerManager::AddPlayerComponent(ConstantsManager::LocalPlayerId,
                                      engine::Ref<IPlayerComponent>(first->addComponent<NoOpPlayerComponent>()));
    vehicle = runtime->instantiate(GetParam());
    frames(1);
    EXPECT_EQ(PlayerManager::GetPlayerTransform(ConstantsManager::LocalPlayerId), first);
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "not registered: a player is already registered"));
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleKindTest, ::testing::Values("Player/Chopper", "Player/Submarine"),
                         [](const auto& info) { return std::string(info.param).substr(7); });

}  // namespace
