// The autopilot's choices for what it sees: one frame at a time, and over a few seconds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/player/autopilot_brain.h"

namespace {

// Feeds hand-made views to an AutopilotBrain and compares the controls it holds, with no physics
// or soldier behind them. The table cases each change a few fields of OpenGround, ask a fresh
// brain for one decision and compare it as words through Describe. The timed tests keep one brain
// and one clock in the fixture, and Frames moves the feet by what the brain holds, so what it
// remembers from frame to frame counts there. Their frame counts are seconds times 60, so they
// hold only while kFrame stays a sixtieth of a second.
constexpr double kFrame = 1.0 / 60.0;

// The optional distances are left unset, so a case shows only what it sets itself. Direction is
// the way to go and facing the way the soldier looks; they start equal, and a case sets facing
// alone when he has already turned round.
AutopilotView OpenGround(int direction = 1) {
    AutopilotView view;
    view.feet = {10.0f, 4.0f};
    view.direction = direction;
    view.facing = direction;
    view.grounded = true;
    return view;
}

// On a stage without a goal, a boss (an enemy taller than a jump sees over) `distance` ahead.
void Boss(AutopilotView& view, float distance) {
    // Both the missing goal and the height are needed to make a boss: cases further down set only
    // one of them and expect the answer for an ordinary enemy.
    view.hasGoal = false;
    view.enemyAhead = distance;
    view.enemyAheadHeight = 2.3f;
}

// The words come in a fixed order, left, right, jump, fire, grenade, and an expected text must
// keep to it. Each word brings a space and the last one is cut off: moveRight with jump builds
// "right jump " and returns "right jump".
std::string Describe(const DeviceControls::Held& held) {
    std::string text;
    if (held.moveLeft) text += "left ";
    if (held.moveRight) text += "right ";
    if (held.jump) text += "jump ";
    if (held.fire) text += "fire ";
    if (held.grenade) text += "grenade ";
    return text.empty() ? "nothing" : text.substr(0, text.size() - 1);
}

// The name also becomes the last part of the test's name, so it must be unique in the table and
// made of letters and digits.
struct FirstFrameCase {
    const char* name;
    std::function<void(AutopilotView&)> scene;
    const char* held;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; a failing case is then printed by name and not as raw bytes.
void PrintTo(const FirstFrameCase& c, std::ostream* os) { *os << c.name; }

class AutopilotFirstFrame : public ::testing::TestWithParam<FirstFrameCase> {};

// The brain is new for each case, so the answer rests on this one view and on nothing remembered.
TEST_P(AutopilotFirstFrame, HoldsWhatThePlayerWould) {
    AutopilotView view = OpenGround();
    GetParam().scene(view);
    AutopilotBrain brain;
    EXPECT_EQ(Describe(brain.Decide(view, 1.0)), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Views, AutopilotFirstFrame,
    ::testing::Values(
        FirstFrameCase{"OpenGroundRuns", [](AutopilotView&) {}, "right"},
        FirstFrameCase{"TheGoalToTheLeftRunsLeft", [](AutopilotView& v) { v.direction = v.facing = -1; }, "left"},
        FirstFrameCase{"ALowWallAtTheToesIsJumped",
                       [](AutopilotView& v) {
                           // This case and the next bracket the take-off distance for the same 2.1
                           // wall: at 0.8 he jumps, at 1.5 he only runs on.
                           v.wallDistance = 0.8f;
                           v.wallHeight = 2.1f;
                       },
                       "right jump"},
        FirstFrameCase{"ALowWallFurtherOnIsNotJumpedYet",
                       [](AutopilotView& v) {
                           v.wallDistance = 1.5f;
                           v.wallHeight = 2.1f;
                       },
                       "right"},
        FirstFrameCase{"ATowerWithALadderBehindWalksBackToTheLadder",
                       [](AutopilotView& v) {
                           // The wall is 6 high and the feet stand at 4, so the ladder top of 10
                           // is level with the top of the wall. The negative offset puts the
                           // ladder behind him, hence left, away from the goal.
                           v.wallDistance = 0.8f;
                           v.wallHeight = 6.0f;
                           v.ladderOffset = -1.5f;
                           v.ladderTop = 10.0f;
                       },
                       "left"},
        FirstFrameCase{"StandingAtALadderFootClimbs",
                       [](AutopilotView& v) {
                           v.wallDistance = 0.8f;
                           v.wallHeight = 6.0f;
                           // An offset of 0.05 counts as being at the foot. Climbing is done with
                           // jump alone, with no step toward the wall.
                           v.ladderOffset = 0.05f;
                           v.ladderTop = 10.0f;
                           v.laddered = true;
                       },
                       "jump"},
        FirstFrameCase{"APitEdgeAtTheToesIsJumped", [](AutopilotView& v) { v.hazardDistance = 0.55f; }, "right jump"},
        FirstFrameCase{"APitFurtherOnIsNotJumpedYet", [](AutopilotView& v) { v.hazardDistance = 1.2f; }, "right"},
        FirstFrameCase{"SpikesStandingUpAreJumpedEarlierThanAPit",
                       [](AutopilotView& v) {
                           // The same 1.2 as the pit just above that is not jumped yet; only
                           // hazardStandsUp changes the answer.
                           v.hazardDistance = 1.2f;
                           v.hazardStandsUp = true;
                       },
                       "right jump"},
        FirstFrameCase{"NoJumpFromMidAir",
                       [](AutopilotView& v) {
                           // At 0.55 the edge is jumped from the ground, so it is the missing
                           // footing alone that takes the jump away.
                           v.grounded = false;
                           v.hazardDistance = 0.55f;
                       },
                       "right"},
        FirstFrameCase{"IncomingFireIsJumped", [](AutopilotView& v) { v.incoming = true; }, "right jump"},
        FirstFrameCase{"AFarEnemyIsShotOnTheRun", [](AutopilotView& v) { v.enemyAhead = 9.0f; }, "right fire"},
        FirstFrameCase{"ACloseEnemyIsShotStandingStill", [](AutopilotView& v) { v.enemyAhead = 3.0f; }, "fire"},
        FirstFrameCase{"ACloseEnemyAtAPitEdgeDoesNotStopTheJump",
                       [](AutopilotView& v) {
                           // An enemy at 3.0 alone makes him stand. With the edge at 0.55 the run
                           // and the jump win, and he keeps firing through them.
                           v.enemyAhead = 3.0f;
                           v.hazardDistance = 0.55f;
                       },
                       "right jump fire"},
        FirstFrameCase{"AnEnemyBehindIsTurnedTo", [](AutopilotView& v) { v.enemyBehind = 2.0f; }, "left fire"},
        FirstFrameCase{"AnEnemyBehindOnceTurnedIsShotStandingStill",
                       [](AutopilotView& v) {
                           // With the enemy behind and facing still forward the answer is "left
                           // fire"; once he faces it the step to the left must go, or he would
                           // walk into the enemy.
                           v.enemyBehind = 2.0f;
                           v.facing = -1;
                       },
                       "fire"},
        FirstFrameCase{"AGroupAheadGetsAGrenade",
                       [](AutopilotView& v) {
                           // Two in range earn a grenade and one, in the next case, does not. At
                           // 10.0 he is still running, so the throw comes on top of run and fire.
                           v.enemyAhead = 10.0f;
                           v.enemiesInGrenadeRange = 2;
                       },
                       "right fire grenade"},
        FirstFrameCase{"OneEnemyGetsNoGrenade",
                       [](AutopilotView& v) {
                           v.enemyAhead = 10.0f;
                           v.enemiesInGrenadeRange = 1;
                       },
                       "right fire"},
        FirstFrameCase{"ChasedItShootsOnTheRun",
                       [](AutopilotView& v) {
                           // At 3.0 he would stand to shoot, but with something chasing him
                           // standing would let it catch up.
                           v.enemyAhead = 3.0f;
                           v.pursued = true;
                       },
                       "right fire"},
        // A stage without a goal: the boss is fought at a distance, out of reach of his charge.
        FirstFrameCase{"ABossAtShootingDistanceIsFoughtStandingStill",
                       [](AutopilotView& v) { Boss(v, 12.0f); },
                       "fire"},
        FirstFrameCase{"ABossFarOffIsClosedInOnFiring", [](AutopilotView& v) { Boss(v, 15.0f); }, "right fire"},
        FirstFrameCase{"APitOnTheWayToABossIsJumped",
                       [](AutopilotView& v) {
                           // The boss cases bracket the stand-off: at 6.0 he backs away, at 12.0
                           // he stands, at 15.0 he closes in. The pit only adds a jump to the
                           // closing in.
                           Boss(v, 15.0f);
                           v.hazardDistance = 0.6f;
                       },
                       "right jump fire"},
        FirstFrameCase{"ABossTooCloseIsBackedAwayFrom", [](AutopilotView& v) { Boss(v, 6.0f); }, "left"},
        FirstFrameCase{"ABossChargingInIsJumpedWhileBackingAway",
                       [](AutopilotView& v) {
                           // Backing away goes on during the jump, so the answer is the retreat at
                           // 6.0 plus jump, still without fire.
                           Boss(v, 6.0f);
                           v.incoming = true;
                       },
                       "left jump"},
        FirstFrameCase{"NoBackingAwayFromABossIntoAPitButAGrenade",
                       [](AutopilotView& v) {
                           // At 6.0 he would go left, but the edge 0.8 behind rules that out. He
                           // stands and uses everything he has, with a grenade even for a single
                           // enemy.
                           Boss(v, 6.0f);
                           v.hazardBehind = 0.8f;
                       },
                       "fire grenade"},
        FirstFrameCase{"ABossBehindIsTurnedTo",
                       [](AutopilotView& v) {
                           // Set by hand because Boss fills in the side ahead. Distance and height
                           // play the same part here on the side behind.
                           v.hasGoal = false;
                           v.enemyBehind = 12.0f;
                           v.enemyBehindHeight = 2.3f;
                       },
                       "left fire"},
        FirstFrameCase{"AnOrdinaryEnemyOnABossStageIsShotAsAnywhere",
                       [](AutopilotView& v) {
                           // At 1.45 the enemy is too low for a boss, so 3.0 means standing to
                           // shoot and not backing away as it would from a boss.
                           v.hasGoal = false;
                           v.enemyAhead = 3.0f;
                           v.enemyAheadHeight = 1.45f;
                       },
                       "fire"},
        FirstFrameCase{"ALauncherHoldsFireAndWalksUpToAnEnemyOutOfItsReach",
                       [](AutopilotView& v) {
                           // The enemy is 1.5 beyond the reach, so a shot would be wasted: he
                           // walks up and holds fire.
                           v.weaponReach = 5.5f;
                           v.enemyAhead = 7.0f;
                       },
                       "right"},
        FirstFrameCase{"AShotgunIsFiredOffAtAFarEnemyFromTheStandOff",
                       [](AutopilotView& v) {
                           // Also out of reach, yet fired. The two weapons differ here only in
                           // weaponReach, so the number alone decides between saving shots, as at
                           // 5.5, and using them up, as at 3.0.
                           v.weaponReach = 3.0f;
                           v.enemyAhead = 6.0f;
                       },
                       "fire"},
        FirstFrameCase{"AShotgunIsFiredOffStandingAsSoonAsAnEnemyIsInSight",
                       [](AutopilotView& v) {
                           // With the default weapon an enemy at 9.0 is shot on the run; with this
                           // short reach he already stands at 10.5.
                           v.weaponReach = 3.0f;
                           v.enemyAhead = 10.5f;
                       },
                       "fire"},
        FirstFrameCase{"ALoneEnemyOutOfAShortWeaponsReachGetsAGrenade",
                       [](AutopilotView& v) {
                           // One enemy is enough for a grenade here, because the weapon cannot
                           // reach him; OneEnemyGetsNoGrenade is the same count with a weapon that
                           // can.
                           v.weaponReach = 3.0f;
                           v.enemyAhead = 6.0f;
                           v.enemiesInGrenadeRange = 1;
                       },
                       "fire grenade"},
        FirstFrameCase{"AShotgunIsFiredOffWithNoEnemyInSight", [](AutopilotView& v) { v.weaponReach = 3.0f; },
                       "right fire"},
        FirstFrameCase{"ALauncherIsFiredStandingAtItsReach",
                       [](AutopilotView& v) {
                           // Well inside 5.5, the launcher behaves like any gun: stand and fire.
                           v.weaponReach = 5.5f;
                           v.enemyAhead = 4.0f;
                       },
                       "fire"},
        FirstFrameCase{"AGunReachingBeyondTheStandOffKeepsIt",
                       [](AutopilotView& v) {
                           // At the same 7.0 the launcher with reach 5.5 walks up without firing.
                           // A reach of 12.0 covers the distance, so he stands and fires.
                           v.weaponReach = 12.0f;
                           v.enemyAhead = 7.0f;
                       },
                       "fire"},
        FirstFrameCase{"ATallEnemyOnAStageWithAGoalIsNoBoss",
                       [](AutopilotView& v) {
                           // The height alone makes no boss while there is a goal: at 9.0 he keeps
                           // running and firing.
                           v.enemyAhead = 9.0f;
                           v.enemyAheadHeight = 2.3f;
                       },
                       "right fire"}),
    [](const ::testing::TestParamInfo<FirstFrameCase>& info) { return std::string(info.param.name); });

// A few seconds of frames with the same view, the soldier moving `speed` units a frame.
class AutopilotOverTime : public ::testing::Test {
protected:
    // Both the view and the clock live on after the call: check may change the view for the next
    // decision, and a second call to Frames carries on in time where the first stopped.
    template <class Check>
    void Frames(int count, AutopilotView& view, float speed, Check check) {
        for (int i = 0; i < count; ++i, now += kFrame) {
            const DeviceControls::Held held = brain.Decide(view, now);
            // The check runs before the feet move, so it sees the position the decision was made
            // for.
            check(held, i);
            // The two flags subtract to -1, 0 or 1, so holding both or neither leaves him where he
            // is. A speed of 0 plays a soldier who is held up.
            view.feet.x += speed * static_cast<float>(held.moveRight - held.moveLeft);
        }
    }
    // GoogleTest builds a new fixture for each test, so the brain's memory lasts through one test
    // and no longer.
    AutopilotBrain brain;
    double now = 5.0;
};

TEST_F(AutopilotOverTime, AJumpIsHeldBrieflyAndLetGoBeforeTheNextPress) {
    AutopilotView view = OpenGround();
    // The threat stays for all 30 frames, so the brain has a reason to jump throughout and any
    // letting go is its own doing.
    view.incoming = true;
    std::string presses;
    bool last = false;
    Frames(30, view, 0.0f, [&](const DeviceControls::Held& held, int) {
        // Only changes are written down. As last starts false the first letter is D, and a jump
        // held without a break would leave just "D".
        if (held.jump != last) presses += held.jump ? "D" : "U";
        last = held.jump;
    });
    EXPECT_EQ(presses.substr(0, 4), "DUDU") << "every press is let go before the next, or the soldier sees one press";
}

TEST_F(AutopilotOverTime, StandingToShootGivesUpAfterALimitAndWalksOnFiring) {
    AutopilotView view = OpenGround();
    view.enemyAhead = 3.0f;
    int standing = 0, walkingAndFiring = 0;
    // Nothing in the view changes, so only time can end the stand. The run lasts one second longer
    // than the limit, which leaves about 60 frames of walking; the tolerance of 2 takes up
    // rounding at the border.
    Frames(static_cast<int>((AutopilotBrain::StandAndShootLimit + 1.0f) * 60), view, 0.0f,
           [&](const DeviceControls::Held& held, int) {
               EXPECT_TRUE(held.fire);
               (held.moveRight ? walkingAndFiring : standing)++;
           });
    EXPECT_NEAR(standing, AutopilotBrain::StandAndShootLimit * 60, 2);
    EXPECT_NEAR(walkingAndFiring, 60, 2);
}

TEST_F(AutopilotOverTime, AnEnemyOutOfALaunchersReachTooLongIsShotFromWhereTheSoldierIs) {
    AutopilotView view = OpenGround();
    view.weaponReach = 5.5f;
    view.enemyAhead = 7.0f;  // he keeps his distance (the soldier is held up, say)
    int closingIn = 0, firing = 0;
    Frames(static_cast<int>((AutopilotBrain::CloseInLimit + 1.0f) * 60), view, 0.0f,
           [&](const DeviceControls::Held& held, int) {
               if (held.fire) {
                   ++firing;
               } else {
                   EXPECT_TRUE(held.moveRight);
                   // Firing counts up from the first shot and never falls, so a single later frame
                   // without fire fails here.
                   EXPECT_EQ(firing, 0) << "once it fires from afar it keeps firing";
                   ++closingIn;
               }
           });
    EXPECT_NEAR(closingIn, AutopilotBrain::CloseInLimit * 60, 2);
    EXPECT_NEAR(firing, 60, 2);
}

TEST_F(AutopilotOverTime, ALauncherWalksUpAndFiresOnceInReach) {
    AutopilotView view = OpenGround();
    view.weaponReach = 5.5f;
    const float enemyX = view.feet.x + 8.0f;
    view.enemyAhead = 8.0f;
    bool fired = false;
    // At 5 units a second, 120 frames allow 10 units of walking, more than the 8 to the enemy, so
    // there is time to come into reach.
    Frames(120, view, 5.0f / 60.0f, [&](const DeviceControls::Held& held, int) {
        if (held.fire && !fired) {
            fired = true;
            EXPECT_LE(enemyX - view.feet.x, 5.5f * AutopilotBrain::ReachShare + 0.1f) << "first shot within reach";
        }
        // Refreshed after the decision but before the feet move, so while he walks the brain sees
        // the enemy one step, 5/60 or about 0.083, further off than he is. The first shot can
        // therefore only come nearer than the limit, not earlier.
        view.enemyAhead = enemyX - view.feet.x;
    });
    EXPECT_TRUE(fired);
}

TEST_F(AutopilotOverTime, ANewWeaponInHandGetsANewPressOfFire) {
    AutopilotView view = OpenGround();
    view.enemyAhead = 9.0f;
    std::string presses;
    bool last = false;
    Frames(10, view, 0.0f, [&](const DeviceControls::Held& held, int frame) {
        // The check follows the decision, so frame 4 is still decided with the old weapon and
        // frame 5 is the first with the new one.
        if (frame == 4) view.weaponReach = 3.0f;  // a box's shotgun, mounted for the next frame
        if (held.fire != last) presses += held.fire ? "D" : "U";
        last = held.fire;
    });
    // Pressed for the first weapon, let go once at the change, pressed again for the second. Fire
    // held straight through would read "D".
    EXPECT_EQ(presses, "DUD");
}

TEST_F(AutopilotOverTime, AShotgunIsFiredOffStandingOutOfReachUntilTheGunIsBack) {
    AutopilotView view = OpenGround();
    view.weaponReach = 3.0f;
    view.enemyAhead = 7.5f;
    // Two seconds past StandAndShootLimit, so the usual end of a stand must not apply to this
    // weapon. The speed is not 0, but he holds no direction and stays put.
    Frames(static_cast<int>((AutopilotBrain::StandAndShootLimit + 2.0f) * 60), view, 0.1f,
           [&](const DeviceControls::Held& held, int) {
               EXPECT_TRUE(held.fire);
               EXPECT_FALSE(held.moveLeft || held.moveRight);
           });
    view.weaponReach = 22.0f;  // spent: the gun is back, and the stand-off ends as usual
    // The change of weapon lets go of fire for this one frame, and since the stand has outlasted
    // its limit he walks at once.
    EXPECT_EQ(Describe(brain.Decide(view, now)), "right") << "a new press for the gun";
    // A direct call to Decide does not move the clock, so the next frame's time is given by hand.
    EXPECT_EQ(Describe(brain.Decide(view, now + kFrame)), "right fire");
}

TEST_F(AutopilotOverTime, AGroupGetsOneGrenadePerInterval) {
    AutopilotView view = OpenGround();
    view.enemyAhead = 10.0f;
    view.enemiesInGrenadeRange = 3;
    int throws = 0;
    // Two intervals and half a second hold three throws: at the start, after one interval and
    // after two. Frames with the grenade held are counted, so 3 also means each throw is held for
    // a single frame.
    Frames(static_cast<int>(AutopilotBrain::GrenadeInterval * 60 * 2 + 30), view, 0.0f,
           [&](const DeviceControls::Held& held, int) { throws += held.grenade; });
    EXPECT_EQ(throws, 3);
}

TEST_F(AutopilotOverTime, AClimbEndsAtTheLadderTopAndTheRunGoesOn) {
    AutopilotView view = OpenGround();
    view.wallDistance = 0.8f;
    view.wallHeight = 6.0f;
    view.ladderOffset = 0.0f;
    view.ladderTop = 10.0f;
    view.laddered = true;
    // The climb has to begin on the ground at the ladder's foot; the frames after it rely on the
    // mode this decision leaves behind.
    brain.Decide(view, now);
    ASSERT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Climb);
    // In the air a jump is otherwise not pressed, but at 8.0, below the top at 10.0, the climb
    // must keep jump held or he would stop partway.
    view.grounded = false;
    view.feet.y = 8.0f;
    EXPECT_EQ(Describe(brain.Decide(view, now += kFrame)), "jump");
    // Just above the ladder top, with the ladder and the wall gone from the view as they would be
    // up there.
    view.feet.y = 10.1f;
    view.laddered = false;
    view.wallDistance.reset();
    view.ladderOffset.reset();
    const DeviceControls::Held held = brain.Decide(view, now += kFrame);
    EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Run);
    EXPECT_TRUE(held.moveRight);
}

TEST_F(AutopilotOverTime, NoProgressForLongBacksOffAndComesAgain) {
    AutopilotView view = OpenGround();
    int firstBackStep = -1;
    // The first StuckSeconds without progress brings no step back; only the second does. The 30
    // extra frames carry the run into the retreat without reaching its end.
    Frames(static_cast<int>(AutopilotBrain::StuckSeconds * 2 * 60 + 30), view, 0.0f,
           [&](const DeviceControls::Held& held, int frame) {
               if (held.moveLeft && firstBackStep < 0) firstBackStep = frame;
           });
    EXPECT_NEAR(firstBackStep, AutopilotBrain::StuckSeconds * 2 * 60, 2);
    EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::BackOff);
    // Half a second of the retreat is already over, so this many frames more are sure to finish
    // it. The feet never move, so it ends by time and not by distance.
    Frames(static_cast<int>(AutopilotBrain::BackOffSeconds * 60), view, 0.0f, [](const DeviceControls::Held&, int) {});
    EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Run);
    EXPECT_TRUE(brain.Decide(view, now).moveRight);
}

// In the middle of his jump the boss is out of the line of fire: the soldier holds his ground
// where he was, facing him, and only runs on when he has been gone for a while.
TEST_F(AutopilotOverTime, ABossOutOfSightForAMomentIsStillFought) {
    AutopilotView view = OpenGround();
    Boss(view, 12.0f);
    // This decision is what puts the boss in the brain's memory; without it the empty view that
    // follows would simply mean open ground.
    EXPECT_EQ(Describe(brain.Decide(view, now)), "fire");
    view.enemyAhead.reset();
    // Stops two frames short of the memory's end, where rounding could tip the answer. The four
    // frames after it cross that border unjudged.
    Frames(static_cast<int>(AutopilotBrain::BossMemorySeconds * 60) - 2, view, 0.0f, [](const DeviceControls::Held& held, int) {
        EXPECT_EQ(Describe(held), "fire");
    });
    Frames(4, view, 0.0f, [](const DeviceControls::Held&, int) {});
    EXPECT_EQ(Describe(brain.Decide(view, now)), "right");
}

// Standing to fight a boss for long is no lack of progress: it never backs off.
TEST_F(AutopilotOverTime, FightingABossNeverCountsAsStuck) {
    AutopilotView view = OpenGround();
    Boss(view, 12.0f);
    Frames(20 * 60, view, 0.0f, [](const DeviceControls::Held& held, int frame) {
        // Describe puts moves and jumps before fire, so a text that begins with "fire" rules them
        // all out while still allowing "fire grenade".
        ASSERT_EQ(Describe(held).substr(0, 4), "fire") << "frame " << frame;
    });
    EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Run);
}

TEST_F(AutopilotOverTime, RunningFreelyNeverCountsAsStuck) {
    AutopilotView view = OpenGround();
    // 0.09 a frame is 5.4 units a second, about 108 units in the 20 seconds: steady progress.
    Frames(20 * 60, view, 0.09f, [](const DeviceControls::Held& held, int frame) {
        ASSERT_TRUE(held.moveRight) << "frame " << frame;
    });
}

}  // namespace
