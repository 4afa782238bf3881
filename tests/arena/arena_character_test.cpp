// The arena character on a fake service: the owner's copy takes the input and tells the room its
// weapon, grenade and look; the other device's copy only follows the calls, and a call that is
// not what it claims to be is dropped.
#include <cmath>
#include <limits>

#include "engine/physics/rigid_body.h"
#include "game/app/constants_manager.h"
#include "game/arena/network_values.h"
#include "game/player/player_input_component.h"
#include "game/player/player_manager.h"
#include "tests/arena/arena_session_fixture.h"

namespace {

// Starts each test with two characters in one arena: ann, whom this device owns and steers, and
// bob, who exists only through messages handed to the service manager.
class ArenaCharacterTest : public ArenaSessionTest {
protected:
    // In the arena with this device's character and bob's copy.
    void SetUp() override {
        // The base fixture goes first, since Launch and the frame stepping rely on the session it
        // sets up. Bob is added only after ann has spawned, so the first recorded calls are ann's.
        ArenaSessionTest::SetUp();
        Launch();
        ASSERT_TRUE(RunUntilSpawned());
        MultiplayerServiceManager::Instantiated(Other());
        session->StepFrames(2);
        ann = Character("ann");
        bob = Character("bob");
        ASSERT_TRUE(ann && bob);
    }

    // Calls bob's object, view 50. The sender is a separate argument so that a test can send in
    // someone else's name.
    void callBob(const std::string& name, const NetworkValues& values, const std::string& sender = "bob") {
        MultiplayerServiceManager::Call(50, sender, name, values, service->time);
    }

    // Both point at components owned by the scene. They are valid only while their entities live,
    // so after a removal look the character up again with Character.
    MultiplayerCharacterComponent* ann = nullptr;
    MultiplayerCharacterComponent* bob = nullptr;
};

TEST_F(ArenaCharacterTest, TheOwnerMountsItsEquipmentAndTellsTheRoomWeaponGrenadeAndLookInThatOrder) {
    // These calls were made during SetUp, when ann spawned; the test itself has sent nothing yet.
    ASSERT_GE(service->calls.size(), 3u);
    EXPECT_EQ(service->calls[0].name, "SetWeaponRPC");
    EXPECT_EQ(service->calls[0].values, NetworkValues{WeaponValue(EnumWeapon::DefaultWeapon)});
    EXPECT_EQ(service->calls[1].name, "SetGrenadeRPC");
    EXPECT_EQ(service->calls[1].values, NetworkValues{GrenadeValue(EnumGrenade::DefaultGrenade)});
    EXPECT_EQ(service->calls[2].name, "SetAnimators");
    EXPECT_TRUE(service->calls[2].values.empty());
    for (const auto& call : service->calls) EXPECT_EQ(call.viewId, 1u);

    // The change is made in the player registry, not on the component. It has to reach ann's
    // mounted weapon and also go out to the room, or the other device would keep showing the old
    // one.
    PlayerManager::SetWeapon(EnumWeapon::MachineGun, "ann");  // as the ammunition rules switch it
    EXPECT_EQ(ann->WeaponKind(), EnumWeapon::MachineGun);
    EXPECT_EQ(service->calls.back().name, "SetWeaponRPC");
    EXPECT_EQ(service->calls.back().values, NetworkValues{WeaponValue(EnumWeapon::MachineGun)});
}

TEST_F(ArenaCharacterTest, BothCopiesAnswerToTheirOwnersIdButOnlyTheOwnersTakesTheCommands) {
    EXPECT_TRUE(PlayerManager::IsRegistered("bob"));
    EXPECT_EQ(bob->GetId(), "bob");
    EXPECT_EQ(ann->GetId(), "ann");
    EXPECT_FALSE(bob->IsDressed()) << "dressed by bob's call, not by its own start";

    const engine::Vec2 annAt = ann->entity().position(), bobAt = bob->entity().position();
    // Input is held for half a second of frames and then released. Ann must move more than one
    // unit to the right, while bob has to stay at exactly the same position although he is
    // registered too.
    PlayerInputComponent::Send(ConstantsManager::MoveRightDown);
    session->StepFrames(FramesPerSecond / 2);
    PlayerInputComponent::Send(ConstantsManager::MoveRightUp);
    EXPECT_GT(ann->entity().position().x, annAt.x + 1.0f);
    EXPECT_EQ(bob->entity().position(), bobAt) << "no state message: the copy stays put";

    // The registry's hooks do nothing on the copy.
    bob->ShowPlayer(false);
    // Bob does not stand at the origin, so a hook that took effect would move him there and fail
    // the position check below.
    bob->SetPlayerPosition({0, 0});
    bob->JumpDown();
    EXPECT_TRUE(bob->entity().activeSelf());
    EXPECT_EQ(bob->entity().position(), bobAt);
    const auto* body = bob->entity().getComponent<engine::RigidBody2D>();
    ASSERT_TRUE(body);
    // A kinematic body is not pulled by gravity, so with zero velocity the copy stays where the
    // last message put it.
    EXPECT_EQ(body->bodyType, engine::BodyType::Kinematic);
    EXPECT_EQ(body->velocity(), engine::Vec2{});
}

TEST_F(ArenaCharacterTest, TheCopyMountsWhatItsOwnersCallsSayAndDressesInThisDevicesGear) {
    callBob("SetWeaponRPC", {WeaponValue(EnumWeapon::GrenadeLauncher)});
    callBob("SetGrenadeRPC", {GrenadeValue(EnumGrenade::LandMine)});
    callBob("SetAnimators", {});
    EXPECT_EQ(bob->WeaponKind(), EnumWeapon::GrenadeLauncher);
    EXPECT_EQ(bob->GrenadeKind(), EnumGrenade::LandMine);
    EXPECT_TRUE(bob->IsDressed());
    EXPECT_TRUE(bob->MountedWeapon());
    EXPECT_TRUE(bob->MountedGrenadeThrower());
    // The three calls are ann's from SetUp. A copy that passed on what it received would raise the
    // count and send the message round again.
    EXPECT_EQ(service->calls.size(), 3u) << "a copy tells no one";
}

TEST_F(ArenaCharacterTest, ACallThatIsNotWhatItClaimsIsDroppedAndLogged) {
    // Each row breaks one rule: the value's range, its kind, its type or the number of values. A
    // RelayEnum carries 1 first in the weapon rows and 2 in the grenade row, so a grenade sent as
    // a weapon fails on that number even when its second number would fit a weapon.
    const struct {
        const char* name;
        const char* call;
        NetworkValues values;
    } cases[] = {
        {"a weapon past the armory", "SetWeaponRPC", {services::RelayEnum{1, 4}}},
        {"a negative weapon", "SetWeaponRPC", {services::RelayEnum{1, -1}}},
        {"a grenade sent as a weapon", "SetWeaponRPC", {GrenadeValue(EnumGrenade::Molotov)}},
        {"a weapon as a plain number", "SetWeaponRPC", {std::int32_t{2}}},
        {"two weapons", "SetWeaponRPC", {WeaponValue(EnumWeapon::ShotGun), WeaponValue(EnumWeapon::ShotGun)}},
        {"no weapon", "SetWeaponRPC", {}},
        {"a grenade past the armory", "SetGrenadeRPC", {services::RelayEnum{2, 3}}},
        {"a grenade as a text", "SetGrenadeRPC", {std::string("Molotov")}},
        {"a look with values", "SetAnimators", {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log ties the warning checked below to this row and not to an earlier one.
        log.clear();
        callBob(c.call, c.values);
        // No row may change bob, so every round starts from the defaults; a value that slipped
        // through would fail the later rows as well.
        EXPECT_EQ(bob->WeaponKind(), EnumWeapon::DefaultWeapon);
        EXPECT_EQ(bob->GrenadeKind(), EnumGrenade::DefaultGrenade);
        EXPECT_FALSE(bob->IsDressed());
        EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Warning, std::string(c.call) + " for bob dropped"));
    }

    log.clear();
    // The weapon is valid here and only the sender is wrong, so the drop can come from nothing but
    // the ownership check.
    callBob("SetWeaponRPC", {WeaponValue(EnumWeapon::ShotGun)}, "mallory");
    EXPECT_EQ(bob->WeaponKind(), EnumWeapon::DefaultWeapon) << "only the owner's calls count";
    EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Warning, "from mallory, who does not own it"));

    log.clear();
    // View 1 is ann's own object, and both sender and value are in order. The call is still
    // ignored, because her state goes out from this device and is not set by incoming calls.
    MultiplayerServiceManager::Call(1, "ann", "SetWeaponRPC", {WeaponValue(EnumWeapon::ShotGun)}, service->time);
    EXPECT_EQ(ann->WeaponKind(), EnumWeapon::DefaultWeapon) << "this device's own character is the source, not a copy";

    // View 78 is unused and the owner is bob, so the template name alone decides. A stage template
    // must not be created at a remote device's request.
    MultiplayerServiceManager::Instantiated([&] {
        NetworkObjectModel stage = Other(78, "bob");
        stage.templateName = "Stages/W1S1";
        return stage;
    }());
    EXPECT_FALSE(NetworkViewManager::Find(78)) << "only network objects are made";
    EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Warning, "'Stages/W1S1', which is no network object"));
}

TEST_F(ArenaCharacterTest, WhenTheOwnerLeavesItsCopyGoes) {
    // The removal is checked one frame later and by name, since the bob pointer from SetUp must
    // not be used any more.
    MultiplayerServiceManager::Destroyed(50);
    session->StepFrame();
    EXPECT_FALSE(Character("bob"));
    EXPECT_TRUE(Character("ann"));
}

}  // namespace
