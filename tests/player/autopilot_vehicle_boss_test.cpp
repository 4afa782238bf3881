// The autopilot in a vehicle and in a boss fight: what it holds for what it sees, and what it
// reads of the way ahead.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/player/autopilot_boss_fight.h"
#include "game/player/autopilot_flight_view.h"
#include "game/player/autopilot_vehicle_pilot.h"
#include "game/stage/prisoner_pick_component.h"
#include "support/game_reset.h"
#include "support/world_setup.h"

namespace {

// Checks the controls held by the vehicle pilot and the boss fight for hand-made views, and the
// flight senses against small worlds of boxes. Describe turns held controls into words in the
// order left, right, jump, fire, with the last space cut and "nothing" when none is held; grenades
// are not among the words. The chopper and submarine cases start from Flying and the boss cases
// from Arena, each changed by its scene. Pilot and fight both remember earlier frames, so every
// case builds its own, and the tests that need a past play it first.
std::string Describe(const DeviceControls::Held& held) {
    std::string text;
    if (held.moveLeft) text += "left ";
    if (held.moveRight) text += "right ";
    if (held.jump) text += "jump ";
    if (held.fire) text += "fire ";
    return text.empty() ? "nothing" : text.substr(0, text.size() - 1);
}

// Level flight at y 5 between a floor and a ceiling far off.
FlightView Flying(float y = 5.0f, engine::Vec2 velocity = {4.5f, 0.0f}) {
    FlightView view;
    view.position = {10.0f, y};
    view.velocity = velocity;
    // The band he may fly in: 1 to 12 around a height of 5, wide enough that it limits nothing
    // until a case narrows it. Gate and prisoner stay unset.
    view.low = 1.0f;
    view.high = 12.0f;
    return view;
}

// ---------------------------------------------------------------- chopper

struct ChopperCase {
    const char* name;
    std::function<void(FlightView&)> scene;
    // The pilot remembers whether it was climbing, and the same view can be answered differently
    // for it.
    bool climbingBefore;
    const char* held;
};

void PrintTo(const ChopperCase& c, std::ostream* os) { *os << c.name; }

class ChopperPilotTest : public ::testing::TestWithParam<ChopperCase> {};

// The view is at height 5, so a gate at 8.0 lies above and one at 2.5 below. At 5.05 and 4.95 the
// difference is only 0.05, and there the expected answer carries on with the climb or sink already
// under way.
TEST_P(ChopperPilotTest, HoldsClimbBelowTheWayAheadAndLetsGoAbove) {
    AutopilotVehiclePilot pilot;
    // Done before the view under test, on the same pilot, since this is the only way to give it a
    // past.
    if (GetParam().climbingBefore) pilot.FlyChopper(Flying(1.0f), 4.5f);  // a first frame below: climbing
    FlightView view = Flying();
    GetParam().scene(view);
    EXPECT_EQ(Describe(pilot.FlyChopper(view, 4.5f)), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ChopperPilotTest,
    ::testing::Values(
        ChopperCase{"BelowTheGateItClimbs", [](FlightView& v) { v.gate = 8.0f; }, false, "jump"},
        ChopperCase{"AboveTheGateItSinks", [](FlightView& v) { v.gate = 2.5f; }, true, "nothing"},
        ChopperCase{"OnTheGateAClimbGoesOnALittle", [](FlightView& v) { v.gate = 5.05f; }, true, "jump"},
        ChopperCase{"OnTheGateASinkGoesOnALittle", [](FlightView& v) { v.gate = 4.95f; }, false, "nothing"},
        ChopperCase{"NothingAheadItKeepsItsHeight", [](FlightView&) {}, false, "nothing"},
        ChopperCase{"APrisonerBelowTakesItDownThroughTheGate",
                    [](FlightView& v) {
                        // The gate at 8.0 alone would mean climbing from 5. The prisoner at 2.0
                        // comes first, even in the middle of a climb.
                        v.gate = 8.0f;
                        v.prisoner = 2.0f;
                    },
                    true, "nothing"},
        ChopperCase{"APrisonerBelowTheWayIsOnlyGoneDownToAsFarAsItAllows",
                    [](FlightView& v) {
                        // The prisoner's 2.0 is raised to the lowest height allowed, 6.0, and from
                        // 5 that is a climb, not a descent.
                        v.low = 6.0f;
                        v.prisoner = 2.0f;
                    },
                    false, "jump"},
        ChopperCase{"StandingStillItPressesToGetGoing",
                    [](FlightView& v) {
                        // The gate at 2.5 would have it sink, but with no speed at all it presses
                        // all the same.
                        v.velocity = {0.0f, 0.0f};
                        v.gate = 2.5f;
                    },
                    false, "jump"},
        ChopperCase{"StoppedByAWallMidClimbItLetsGoToPressAgain",
                    [](FlightView& v) {
                        // The forward speed is gone while it still rises. Jump is already held
                        // from the climb, so it has to be let go before it can be pressed anew;
                        // the case above was not climbing and can press straight away.
                        v.velocity = {0.0f, 5.0f};
                        v.gate = 8.0f;
                    },
                    true, "nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- submarine

struct SubmarineCase {
    const char* name;
    std::function<void(FlightView&)> scene;
    // 0 points straight ahead and 90 straight up.
    float headingDegrees;
    const char* held;
};

void PrintTo(const SubmarineCase& c, std::ostream* os) { *os << c.name; }

class SubmarinePilotTest : public ::testing::TestWithParam<SubmarineCase> {};

// The submarine is at rest unless the scene gives it speed, so the wanted push depends on the gate
// and the heading alone.
TEST_P(SubmarinePilotTest, TurnsTheThrustTowardTheSpeedItWantsAndPushes) {
    AutopilotVehiclePilot pilot;
    FlightView view = Flying(5.0f, {0.0f, 0.0f});
    GetParam().scene(view);
    // The pilot takes the heading as a unit vector: 0 degrees gives (1, 0), 80 degrees about
    // (0.17, 0.98).
    const float radians = GetParam().headingDegrees * engine::kDegToRad;
    EXPECT_EQ(Describe(pilot.SteerSubmarine(view, {std::cos(radians), std::sin(radians)})), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Views, SubmarinePilotTest,
    ::testing::Values(
        SubmarineCase{"StillAndPointingAheadItPushes", [](FlightView&) {}, 0.0f, "jump"},
        SubmarineCase{"ARiseAheadTurnsItUpWhilePushing", [](FlightView& v) { v.gate = 5.6f; }, 0.0f, "left jump"},
        SubmarineCase{"ADipAheadTurnsItDownWhilePushing", [](FlightView& v) { v.gate = 4.4f; }, 0.0f, "right jump"},
        SubmarineCase{"ASteepRiseTurnsItUpBeforePushing", [](FlightView& v) { v.gate = 8.0f; }, 0.0f, "left"},
        SubmarineCase{"PointingUpItTurnsBackWithoutPushing", [](FlightView&) {}, 80.0f, "right"},
        SubmarineCase{"AtTheSpeedItWantsItDrifts",
                      [](FlightView& v) { v.velocity = {AutopilotVehiclePilot::SubmarineCruise, 0.0f}; }, 0.0f, "nothing"},
        SubmarineCase{"TooFastItNeverTurnsRoundToBrake",
                      [](FlightView& v) { v.velocity = {8.0f, 0.0f}; }, 0.0f, "nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the way ahead

// A pillar rises from the floor 8 ahead: the band ahead leads over it, and the height to make
// for is the middle of the opening above it.
TEST(AutopilotFlightSenses, TheWayLeadsThroughTheOpeningAhead) {
    // Has to come before the world is built: the boxes look up their layers by name, and the
    // result is used without a check.
    ResetTimeAndLayers(PhysicsLayers::Game);
    engine::Runtime runtime;
    auto solid = [&](engine::Vec2 centre, engine::Vec2 size) {
        engine::Entity* e = runtime.createEntity("Rock");
        e->setLayer(*engine::Layers::indexOf("Ground"));
        e->setPosition(centre);
        auto* box = e->addComponent<engine::BoxCollider2D>();
        box->size = size;
        // Comes after the size is set, so that the shape is built with it.
        box->rebuild();
    };
    solid({20.0f, -0.5f}, {60.0f, 1.0f});   // the floor, top at 0
    solid({20.0f, 10.5f}, {60.0f, 1.0f});   // the ceiling, underside at 10
    solid({8.5f, 3.0f}, {1.0f, 6.0f});      // the pillar, top at 6
    const FlightView view = AutopilotFlightSenses::Read(runtime.physics(), {0.0f, 3.0f}, {4.5f, 0.0f}, {1.0f, 0.45f}, 0.9f, 14.0f);
    ASSERT_TRUE(view.gate);
    // Both edges are kept 0.8 away from: the pillar's top gives 6.8, the ceiling 9.2, and the
    // middle is 8.0.
    EXPECT_NEAR(*view.gate, (6.0f + 0.8f + 10.0f - 0.8f) / 2.0f, 0.05f) << "the middle of the opening over the pillar";
    // The pillar stands 8 ahead and must not raise the floor of the band where the craft is now,
    // at height 3.
    EXPECT_LE(view.low, 3.0f) << "here it may still fly low";
    EXPECT_NEAR(view.high, 10.0f - 0.8f, 0.05f);
    // With no prisoner in the view the target is the gate itself.
    EXPECT_NEAR(view.TargetHeight(), *view.gate, 1e-4f);
}

// A prisoner waits on the floor 6 ahead: the way leads down to him; once freed, or once left
// behind, he is no reason to go down.
TEST(AutopilotFlightSenses, APrisonerAheadIsFlownDownTo) {
    ResetTimeAndLayers(PhysicsLayers::Game);
    engine::Runtime runtime;
    auto solid = [&](engine::Vec2 centre, engine::Vec2 size) {
        engine::Entity* e = runtime.createEntity("Rock");
        e->setLayer(*engine::Layers::indexOf("Ground"));
        e->setPosition(centre);
        auto* box = e->addComponent<engine::BoxCollider2D>();
        box->size = size;
        box->rebuild();
    };
    solid({20.0f, -0.5f}, {60.0f, 1.0f});  // the floor, top at 0
    solid({20.0f, 10.5f}, {60.0f, 1.0f});  // the ceiling, underside at 10
    engine::Entity* prisoner = runtime.createEntity("Prisoner");
    prisoner->setLayer(*engine::Layers::indexOf("Pickup"));
    prisoner->setPosition({6.0f, 0.0f});
    auto* area = prisoner->addComponent<engine::BoxCollider2D>();
    area->isTrigger = true;
    area->size = {1.4f, 1.6f};
    // Moved up by half its height, so the area stands on the floor from 0 to 1.6.
    area->offset = {0.0f, 0.8f};
    area->rebuild();
    auto* pick = prisoner->addComponent<PrisonerPickComponent>();
    const engine::Vec2 half{1.0f, 0.45f};
    // Only x changes between the reads; height, speed and size stay the same, so differences come
    // from the prisoner's place or state.
    auto read = [&](float x) { return AutopilotFlightSenses::Read(runtime.physics(), {x, 5.0f}, {4.5f, 0.0f}, half, 0.9f, 14.0f); };

    const FlightView ahead = read(0.0f);
    ASSERT_TRUE(ahead.prisoner);
    // The height is for the craft's centre: the floor at 0, plus its half height of 0.45, plus
    // PrisonerTouch.
    EXPECT_NEAR(*ahead.prisoner, 0.0f + half.y + AutopilotFlightSenses::PrisonerTouch, 0.02f);  // the shape's skin
    EXPECT_NEAR(ahead.TargetHeight(), *ahead.prisoner, 1e-3f) << "the way allows it: his height, not the gate's";
    EXPECT_GE(ahead.TargetHeight(), ahead.low);

    // From x = 10 he is 4 behind, and turning back for him is not an option.
    EXPECT_FALSE(read(10.0f).prisoner) << "left behind";
    pick->AddPrisoner();
    // Read again from where he was found at first, so only his being freed can explain the
    // difference.
    EXPECT_FALSE(read(0.0f).prisoner) << "freed";
    ResetGameForTests();
}

// ---------------------------------------------------------------- boss fight

BossFightView Arena() {
    BossFightView view;
    // The feet are at x = 100, and bossEdgeX in the cases is a place in the world while boss is a
    // distance: 16.0 goes with 116.35, that is 100 + 16 + 0.35. Change both together.
    view.feet = {100.0f, 4.0f};
    view.grounded = true;
    return view;
}

struct FightCase {
    const char* name;
    std::function<void(BossFightView&)> scene;
    const char* held;
};

void PrintTo(const FightCase& c, std::ostream* os) { *os << c.name; }

class BossFightTest : public ::testing::TestWithParam<FightCase> {};

TEST_P(BossFightTest, StandsOffAndShoots) {
    BossFightView view = Arena();
    GetParam().scene(view);
    AutopilotBossFight fight;
    // Engaged is asked first with the same view and time, because it also takes in where the boss
    // is, which Decide relies on. The second half lets a case without a boss through.
    ASSERT_TRUE(fight.Engaged(view, 1.0) || !view.boss);
    EXPECT_EQ(Describe(fight.Decide(view, 1.0)), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Views, BossFightTest,
    ::testing::Values(
        FightCase{"AFarBossIsWalkedUpTo",
                  [](BossFightView& v) {
                      v.boss = v.enemy = 16.0f;
                      v.bossEdgeX = 116.35f;
                  },
                  "right"},
        FightCase{"AFlyingBossInReachIsShotFromWhereItStands",
                  [](BossFightView& v) {
                      // The stand-off depends on the kind of boss: a flying one is fought from
                      // 7.0, one on the ground from 9.5 in the bunker case.
                      v.boss = v.enemy = 7.0f;
                      v.bossEdgeX = 107.35f;
                      v.bossFlies = true;
                      v.inLineOfFire = true;
                  },
                  "fire"},
        FightCase{"AFlyingPartTooCloseIsBackedAwayFrom",
                  [](BossFightView& v) {
                      // In the line of fire as well, yet at 3.0 getting away comes before
                      // shooting.
                      v.boss = v.enemy = 3.0f;
                      v.bossEdgeX = 103.35f;
                      v.bossFlies = true;
                      v.inLineOfFire = true;
                  },
                  "left"},
        FightCase{"ABunkerIsShotFromFurtherOff",
                  [](BossFightView& v) {
                      v.boss = v.enemy = 9.5f;
                      v.bossEdgeX = 109.85f;
                      v.inLineOfFire = true;
                  },
                  "fire"},
        FightCase{"AnEnemyBehindIsTurnedTo",
                  [](BossFightView& v) {
                      // The enemy's distance is signed, so -2.0 is behind him. The boss ahead
                      // stays the one he is engaged with, but the nearer enemy decides which way
                      // he turns.
                      v.boss = 9.5f;
                      v.bossEdgeX = 109.85f;
                      v.enemy = -2.0f;
                  },
                  "left"},
        FightCase{"FireComingInIsJumped",
                  [](BossFightView& v) {
                      // The boss is at a good distance, so he jumps on the spot; not being in line
                      // of fire, he does not shoot.
                      v.boss = v.enemy = 9.5f;
                      v.bossEdgeX = 109.85f;
                      v.incoming = true;
                  },
                  "jump"},
        FightCase{"WithAnEnemyAtArmsLengthItShootsInsteadOfJumping",
                  [](BossFightView& v) {
                      // The enemy here is not the boss: it stands 1.0 away while the boss is at
                      // 9.5. The incoming fire alone would mean a jump, but so close an enemy is
                      // shot first.
                      v.boss = 9.5f;
                      v.bossEdgeX = 109.85f;
                      v.enemy = 1.0f;
                      v.inLineOfFire = true;
                      v.incoming = true;
                  },
                  "fire"}),
    [](const auto& info) { return std::string(info.param.name); });

// A flying boss sweeps round its path: the stand-off is kept from the nearest it has come,
// not from where its nearest part is now.
TEST(BossFightMemory, TheStandOffIsFromTheNearestTheBossHasCome) {
    AutopilotBossFight fight;
    BossFightView near = Arena();
    near.boss = near.enemy = 7.0f;
    near.bossEdgeX = 107.35f;
    near.bossFlies = true;
    // This call records the nearest edge, 107.35; the order matters, as the later view on its own
    // knows nothing of it.
    ASSERT_TRUE(fight.Engaged(near, 1.0));
    BossFightView later = near;
    later.boss = later.enemy = 12.0f;  // the chain has moved on, further off
    later.bossEdgeX = 112.35f;
    ASSERT_TRUE(fight.Engaged(later, 2.0));
    // Now 12.0 away, he neither walks up nor backs off, because the remembered edge is still 7.0
    // from him. He does not fire either, as the view has nothing in the line of fire.
    EXPECT_EQ(Describe(fight.Decide(later, 2.0)), "nothing") << "it stays where the chain came close";
    BossFightView gone = Arena();
    // Counted from the last sighting at 2.0; exactly ForgetSeconds later already counts as over.
    EXPECT_FALSE(fight.Engaged(gone, 2.0 + AutopilotBossFight::ForgetSeconds)) << "out of sight long enough: over";
}

}  // namespace
