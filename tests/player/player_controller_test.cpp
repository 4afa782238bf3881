// The soldier on foot: movement without inertia, facing, jumps, ladders, springs through the
// feet, the landing puff, weapons, start-up dressing and immortality.
#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "game/app/constants_manager.h"
#include "game/app/database/armory_database_manager.h"
#include "game/player/player_feet_component.h"
#include "tests/player/player_soldier_fixture.h"

namespace {

using C = ConstantsManager;

// Start has to do two separate things: enter the soldier in PlayerManager under the local id and
// make it the target of commands. The second is proved by sending a command and seeing the
// soldier's own flag change.
TEST_F(SoldierTest, StandsOnTheGroundAndRegistersAtStart) {
    standingSoldier();
    EXPECT_TRUE(soldier->IsGrounded());
    EXPECT_NEAR(soldierEntity->position().y, 0.0f, 0.05f);
    EXPECT_TRUE(PlayerManager::IsRegistered(C::LocalPlayerId));
    EXPECT_EQ(PlayerManager::GetPlayerTransform(C::LocalPlayerId), soldierEntity);
    send(C::MoveRightDown);
    EXPECT_TRUE(soldier->IsMoveRight()) << "the soldier is the command bus's target";
}

struct FacingCase {
    const char* name;
    // Commands are sent in this order with frames between them, and a key stays held until its
    // matching Up command appears.
    std::vector<const char*> commands;
    float facing;  // horizontal scale after the commands
    float run;  // horizontal velocity in units of moveSpeed
};

class SoldierFacingTest : public SoldierTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(SoldierFacingTest, MovesAndFaces) {
    standingSoldier();
    for (const char* command : GetParam().commands) {
        send(command);
        // Gives the physics step time to turn the changed flags into velocity before the next
        // command or the checks.
        frames(3);
    }
    EXPECT_FLOAT_EQ(soldierEntity->localScale().x, GetParam().facing);
    // The wanted speed and the body's real speed are compared separately, so a value that is
    // computed but not applied to the body is caught.
    EXPECT_FLOAT_EQ(soldier->MoveX(), GetParam().run * soldier->moveSpeed);
    EXPECT_FLOAT_EQ(velocity().x, GetParam().run * soldier->moveSpeed);
}

// Holding both directions cancels the run but keeps the facing of the first one. In the row that
// releases one of both, right gives facing 1 and run 1, adding left gives 1 and 0, and letting go
// of right leaves left alone, so both end at -1.
INSTANTIATE_TEST_SUITE_P(
    Commands, SoldierFacingTest,
    ::testing::Values(
        FacingCase{"RightRuns", {C::MoveRightDown}, 1.0f, 1.0f},
        FacingCase{"LeftRunsMirrored", {C::MoveLeftDown}, -1.0f, -1.0f},
        FacingCase{"LeftThenRightStopsFacingLeft", {C::MoveLeftDown, C::MoveRightDown}, -1.0f, 0.0f},
        FacingCase{"RightThenLeftStopsFacingRight", {C::MoveRightDown, C::MoveLeftDown}, 1.0f, 0.0f},
        FacingCase{"ReleasingOneOfBothRunsTheOtherWay", {C::MoveRightDown, C::MoveLeftDown, C::MoveRightUp}, -1.0f,
                   -1.0f},
        FacingCase{"ReleasedStopsAtOnce", {C::MoveLeftDown, C::MoveLeftUp}, -1.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierTest, ReleasingTheMovesInTheAirKeepsTheFallAndDropsTheRun) {
    standingSoldier();
    send(C::MoveRightDown);
    send(C::JumpDown);
    // Twelve frames are 0.2 s, long enough to be clear of the ground and still in the air when the
    // key is released.
    frames(12);
    ASSERT_FALSE(soldier->IsGrounded());
    send(C::MoveRightUp);
    frames(1);
    EXPECT_FLOAT_EQ(velocity().x, 0.0f);
    EXPECT_NE(velocity().y, 0.0f) << "gravity goes on";
}

TEST_F(SoldierTest, JumpLaunchesFromTheGroundOnly) {
    standingSoldier();
    send(C::JumpDown);
    // No frame of the test's own runs between the command and this check, so the launch speed is
    // compared exactly, before more gravity acts on it.
    EXPECT_FLOAT_EQ(velocity().y, soldier->jumpHeight);
    frames(15);
    ASSERT_FALSE(soldier->IsGrounded());
    // Taken just before the key is released and pressed again, with no frames in between, so a
    // second launch would show as any difference at all.
    const float climbing = velocity().y;
    send(C::JumpUp);
    send(C::JumpDown);
    EXPECT_FLOAT_EQ(velocity().y, climbing) << "no double jump";
    EXPECT_TRUE(soldier->IsMoveUp()) << "a jump in the air only arms the climb";
}

TEST_F(SoldierTest, HoldingJumpOnALadderClimbs) {
    ladder(3.0f, 0.0f, 8.0f);
    // Spawned halfway up the ladder and off the ground, so the jump command cannot launch the
    // soldier and any upward speed must come from climbing.
    spawnSoldier({3.0f, 4.0f});
    frames(1);
    send(C::JumpDown);  // in the air: no jump, but the climb is armed
    frames(1);
    EXPECT_TRUE(soldier->IsLaddered());
    // The step sets the climb speed; gravity then acts for that one step.
    EXPECT_NEAR(velocity().y, soldier->climbSpeed, -kGravity * engine::Time::kFixedDeltaTime + 1e-4f);
    EXPECT_FLOAT_EQ(soldier->PartAnimator(1)->getFloat(C::ClimbAnimator), soldier->climbSpeed);
    const float before = soldierEntity->position().y;
    frames(20);
    // The climb speed is set anew in each step and gravity then takes one step's worth away, so a
    // frame gains (climbSpeed + kGravity / 60) / 60, with kGravity negative. Twenty such frames
    // are expected, less a margin of 0.01.
    EXPECT_GT(soldierEntity->position().y, before + 20 * (soldier->climbSpeed + kGravity / 60) / 60 - 0.01f);

    // Letting go on the ladder in the air keeps the climb pose.
    send(C::JumpUp);
    frames(1);
    EXPECT_FLOAT_EQ(soldier->PartAnimator(1)->getFloat(C::ClimbAnimator), soldier->climbSpeed);
}

struct LeaveLadderCase {
    const char* name;
    std::vector<const char*> commands;  // after climbing a little
};

class SoldierLeavesLadderTest : public SoldierTest, public ::testing::WithParamInterface<LeaveLadderCase> {};

TEST_P(SoldierLeavesLadderTest, ClimbPoseEnds) {
    ladder(3.0f, 0.0f, 6.0f);
    // Starts just above the ground at the foot of the ladder, so the soldier can settle before the
    // climb and has a floor to return to.
    spawnSoldier({3.0f, 0.02f});
    frames(2);
    send(C::JumpDown);
    frames(20);
    // Makes sure the climb pose was really on, since otherwise the zero expected below would prove
    // nothing.
    ASSERT_GT(soldier->PartAnimator(1)->getFloat(C::ClimbAnimator), 0.0f);
    for (const char* command : GetParam().commands) send(command);
    // One second is enough to come back down from the short climb of 20 frames.
    frames(60);
    EXPECT_FLOAT_EQ(soldier->PartAnimator(1)->getFloat(C::ClimbAnimator), 0.0f);
    EXPECT_TRUE(soldier->IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(Ways, SoldierLeavesLadderTest,
                         ::testing::Values(LeaveLadderCase{"SlidingDownToTheGround", {C::JumpUp}},
                                           LeaveLadderCase{"StepingOffSideways", {C::JumpUp, C::MoveRightDown}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each play of the dust that is not a continuation of a running puff.
class DustCounter {
public:
    explicit DustCounter(engine::ParticleEmitter* dust) : dust_(dust) {
        // Changes the soldier's own emitter for the rest of the test. A burst of one particle with
        // no steady rate and a duration of 0.05 s, three frames, makes each play end quickly, so
        // two landings show up as two separate plays.
        dust_->burstCount = 1;
        dust_->rate = 0.0f;
        dust_->duration = 0.05f;
        dust_->lifetime = 0.1f;
        dust_->lifetimeRandom = 0.0f;
    }
    // Counts the change from not emitting to emitting, sampled after each fixed step. The last
    // state is kept between calls, so a puff that runs from one watch into the next is counted
    // once.
    void watch(engine::Runtime& runtime, int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime.stepFrame(engine::Time::kFixedDeltaTime);
            if (dust_->isEmitting() && !wasEmitting_) ++puffs;
            wasEmitting_ = dust_->isEmitting();
        }
    }
    int puffs = 0;

private:
    engine::ParticleEmitter* dust_;
    bool wasEmitting_ = false;
};

TEST_F(SoldierTest, LandingPlaysExactlyOnePuff) {
    spawnSoldier({0.0f, 3.0f});
    DustCounter dust(this->dust());
    // A third of a second is too short to reach the ground from this height, so the first check
    // covers the fall alone.
    dust.watch(*runtime, 20);
    EXPECT_EQ(dust.puffs, 0) << "falling plays nothing";
    dust.watch(*runtime, 40);
    ASSERT_TRUE(soldier->IsGrounded());
    EXPECT_EQ(dust.puffs, 1) << "one puff on landing";
    dust.watch(*runtime, 120);
    EXPECT_EQ(dust.puffs, 1) << "standing still plays none";

    // Lifts the soldier back into the air without a jump, so the next puff can come only from
    // landing again.
    soldierEntity->setPosition({0.0f, 2.0f});
    dust.watch(*runtime, 60);
    EXPECT_EQ(dust.puffs, 2) << "the next landing plays one more";
}

TEST_F(SoldierTest, RunningKeepsOneDustTrailRunning) {
    standingSoldier();
    engine::ParticleEmitter* puff = dust();
    send(C::MoveRightDown);
    frames(2);
    ASSERT_TRUE(puff->isPlaying());
    // Sampled once the trail is running. A restart in the next frame would burst again and add
    // several particles, while an ordinary frame may add one at most.
    const std::size_t particles = puff->particleCount();
    frames(1);
    EXPECT_GE(puff->particleCount(), particles) << "a running puff is not restarted (restarting clears nothing, but "
                                                   "re-bursts)";
    EXPECT_LE(puff->particleCount(), particles + 1);
}

TEST_F(SoldierTest, SpringUnderTheFeetLaunchesEvenInMidAir) {
    spawnSoldier({0.0f, 6.0f});
    frames(10);
    ASSERT_FALSE(soldier->IsGrounded());
    // A spring where the feet are about to pass.
    springTrigger({0.0f, soldierEntity->position().y - 0.6f}, {1.0f, 0.4f});
    // Stops at the first frame that is no longer falling, so gravity has had little time to slow
    // the launch. The tolerance of 1.0 covers what it did take.
    for (int i = 0; i < 10 && velocity().y < 0.0f; ++i) frames(1);
    EXPECT_NEAR(velocity().y, soldier->springJumpHeight, 1.0f);
}

TEST_F(SoldierTest, SpringTouchingOnlyTheBodyDoesNothing) {
    standingSoldier();
    // Chest high: the body overlaps it, the feet never do.
    springTrigger({0.0f, 1.2f}, {1.0f, 0.3f});
    // The overlap lasts for several steps, which gives a contact with the body time to be reported
    // if it were going to act.
    frames(5);
    EXPECT_NEAR(velocity().y, 0.0f, 0.01f);
    EXPECT_TRUE(soldier->IsGrounded());
}

TEST_F(SoldierTest, FeetLaunchTheirSoldierOnAnyContactWithASpring) {
    standingSoldier();
    // The contact handlers are called directly with hand-made contacts, which tests them apart
    // from the physics. The crate goes through the trigger handler and the tagged spring through
    // the collision handler, so either kind of contact is accepted and the tag decides.
    auto* feet = soldierEntity->find("Feet Sensor")->getComponent<PlayerFeetComponent>();
    ASSERT_NE(feet, nullptr);
    engine::Entity* notASpring = runtime->createEntity("Crate");
    engine::Entity* spring = runtime->createEntity("Spring");
    spring->setTag(C::SpringTag);
    engine::Contact2D contact;
    contact.other = notASpring;
    feet->onTriggerEnter(contact);
    EXPECT_NEAR(velocity().y, 0.0f, 0.01f);
    contact.other = spring;
    feet->onCollisionEnter(contact);
    EXPECT_FLOAT_EQ(velocity().y, soldier->springJumpHeight);
}

TEST_F(SoldierTest, FireCommandsReachTheMountedWeapon) {
    standingSoldier();
    ASSERT_NE(weapon(), nullptr);
    // The cast gives the interface address of the soldier, which is the type the weapon's owner is
    // compared as.
    EXPECT_EQ(weapon()->owner, static_cast<IPlayerComponent*>(soldier));
    send(C::FireDown);
    EXPECT_EQ(weapon()->fireStarts, 1);
    send(C::FireUp);
    EXPECT_EQ(weapon()->fireStops, 1);

    // Fire, left and jump are all held at once, so StopMovement has something to clear for each
    // check below. One stop was counted before, so exactly one more is expected.
    send(C::FireDown);
    send(C::MoveLeftDown);
    send(C::JumpDown);
    soldier->StopMovement();
    EXPECT_EQ(weapon()->fireStops, 2) << "stopping movement stops the weapon";
    EXPECT_FALSE(soldier->IsMoveLeft());
    EXPECT_FALSE(soldier->IsMoveUp());
    EXPECT_TRUE(soldier->ThrowAnimator()->isTriggerSet(C::ThrowBlankAnimator));
}

TEST_F(SoldierTest, ChangingTheWeaponReplacesItAndItsAnimator) {
    // The weapon is built from this template by name, so the builder must be registered before
    // SetWeapon asks for it.
    engine::TemplateLibrary::registerBuilder("Weapons/MachineGun", [] {
        auto weapon = std::make_unique<engine::Entity>("Machine Gun");
        weapon->addComponent<CountingWeapon>();
        weapon->addComponent<engine::Animator>();
        return weapon;
    });
    standingSoldier();
    CountingWeapon* first = weapon();
    soldier->SetWeapon(EnumWeapon::MachineGun);
    // The new weapon is in place as soon as SetWeapon returns, while the old one stays under the
    // holder until the frame ends. That is why the children are counted only after a frame.
    ASSERT_NE(weapon(), first);
    ASSERT_NE(soldier->WeaponAnimator(), nullptr);
    frames(1);  // the old weapon is gone at the frame's end
    EXPECT_EQ(soldierEntity->find("Arms/WeaponHolder")->childCount(), 1u);
    EXPECT_EQ(soldierEntity->find("Arms/WeaponHolder")->child(0)->name(), "Weapons/MachineGun(Clone)");
}

TEST_F(SoldierTest, GrenadeCommandSwingsTheThrowingArm) {
    standingSoldier();
    send(C::Grenade);
    EXPECT_TRUE(soldier->ThrowAnimator()->isTriggerSet(C::ThrowAnimator));
}

TEST_F(SoldierTest, DressesInTheEquippedGear) {
    ArmoryHeadListModel heads = ArmoryDatabaseManager::GetArmoryHeadList();
    // Sets the flag on each entry, so whatever was equipped before is cleared and the gas mask is
    // the single choice left.
    for (auto& head : heads.ArmoryHeadModels) head.IsEquipped = head.EnumHead == EnumHead::GasMaskHead;
    // Stored before the soldier is spawned, because the gear is read while it starts up.
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryHead, heads.ToJson());
    standingSoldier();
    EXPECT_EQ(soldier->PartAnimator(0)->controllerData()->name(), "soldier_head_GasMask");
    // The body list was not touched, so it shows that changing one part leaves the others as they
    // were.
    EXPECT_EQ(soldier->PartAnimator(1)->controllerData()->name(), "soldier_body_Default");
}

TEST_F(SoldierTest, AListWithNothingEquippedFallsBackToTheDefaultKind) {
    ArmoryWeaponListModel weapons = ArmoryDatabaseManager::GetArmoryWeaponList();
    // Clearing the flags leaves the lists full but with no choice made, which is a different case
    // from an empty list.
    for (auto& w : weapons.ArmoryWeaponModels) w.IsEquipped = false;
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon, weapons.ToJson());
    ArmoryFeetListModel feet = ArmoryDatabaseManager::GetArmoryFeetList();
    for (auto& f : feet.ArmoryFeetModels) f.IsEquipped = false;
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryFeet, feet.ToJson());

    standingSoldier();
    EXPECT_NE(weapon(), nullptr) << "the default weapon is mounted";
    EXPECT_EQ(soldier->PartAnimator(2)->controllerData()->name(), "soldier_feet_Default");
    // The fallback must also be reported, so damaged save data does not pass unnoticed as a normal
    // default.
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "weapon list has no equipped entry"));
    EXPECT_TRUE(logged(engine::LogLevel::Warning, "feet list has no equipped entry"));
}

TEST_F(SoldierTest, ImmortalityLastsTwoSecondsFromTheFirstStart) {
    standingSoldier();
    soldier->StartImmortal();
    EXPECT_TRUE(PlayerManager::GetIsImmortal());
    frames(60);
    soldier->StartImmortal();  // a second one a second later
    // 60 + 61 frames are 121, one more than two seconds. If the second call had pushed the end
    // back, immortality would last until three seconds and the flag would still be set here.
    frames(61);
    EXPECT_FALSE(PlayerManager::GetIsImmortal()) << "the first routine clears the flag 2 s after it began";
}

TEST_F(SoldierTest, ImmortalityBlinksEverySpriteTenTimes) {
    standingSoldier();
    auto* head = soldierEntity->find("Head")->getComponent<engine::SpriteRenderer>();
    soldier->StartImmortal();
    // Ten blinks over two seconds are 0.2 s each, 0.1 s out and 0.1 s back, or six frames each
    // way. The seventh frame here allows for the one in which the blink starts.
    frames(7);  // 0.1 s (and the frame the blink starts in): faded out
    EXPECT_LT(head->opacity(), 0.2f);
    frames(6);  // 0.2 s: back
    EXPECT_GT(head->opacity(), 0.8f);
    // Brings the total to 7 + 6 + 108 = 121 frames, just past two seconds, when the sprites must
    // be fully opaque and no tween may be left behind.
    frames(108);  // 2 s in all
    EXPECT_FLOAT_EQ(head->opacity(), 1.0f);
    EXPECT_EQ(runtime->tweens().count(), 0u);
}

TEST_F(SoldierTest, BlinkAndImmortalRoutineEndWithTheSoldier) {
    standingSoldier();
    soldier->StartImmortal();
    frames(3);
    // Shows that the blink was under way, so the zero after the soldier is destroyed means the
    // tweens were removed with it.
    ASSERT_GT(runtime->tweens().count(), 0u);
    runtime->destroy(soldierEntity);
    frames(2);
    EXPECT_EQ(runtime->tweens().count(), 0u);
    // Runs past the two seconds of the immortal routine, so one that outlived its soldier would
    // have to act within this time.
    frames(150);  // nothing of the soldier runs on after it is gone
    EXPECT_FALSE(PlayerManager::IsRegistered(C::LocalPlayerId));
}

TEST_F(SoldierTest, HiddenSoldierTakesNoPhysicsSteps) {
    standingSoldier();
    // The run key is pressed before hiding and not released, so the soldier would move during the
    // next ten frames if it still took steps.
    send(C::MoveRightDown);
    soldier->ShowPlayer(false);
    const float x = soldierEntity->position().x;
    frames(10);
    EXPECT_FLOAT_EQ(soldierEntity->position().x, x);
    // Moving the soldier must work while it is hidden. The small height above the ground avoids
    // starting inside the floor.
    soldier->SetPlayerPosition({4.0f, 0.02f});
    soldier->ShowPlayer(true);
    frames(10);
    // No command was sent after showing the soldier, so moving past 4 proves that the held run
    // survived being hidden.
    EXPECT_GT(soldierEntity->position().x, 4.0f);
}

}  // namespace
