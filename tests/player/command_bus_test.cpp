/*
 * Drives the controls and checks which object ends up receiving each command. The fixture installs
 * a fresh NetworkManager, then builds a receiver and a controls component in one runtime, and a
 * test registers recording targets through that manager. A call on the controls should come out as
 * the same method name in the current target's list. The manager is shared through a static
 * accessor, so it is replaced before the receiver exists, which keeps one test's target out of the
 * next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/player/network_manager.h"
#include "game/player/network_receiver.h"
#include "game/player/player_input_component.h"

namespace {

// Each command override appends its own name, so one comparison checks which commands arrived, how
// often and in what order.
class RecordingTarget : public BasePlayerInputComponent {
public:
    std::vector<std::string> calls;
    void MoveLeftDown() override { calls.push_back("MoveLeftDown"); }
    void MoveLeftUp() override { calls.push_back("MoveLeftUp"); }
    void MoveRightDown() override { calls.push_back("MoveRightDown"); }
    void MoveRightUp() override { calls.push_back("MoveRightUp"); }
    void JumpDown() override { calls.push_back("JumpDown"); }
    void JumpUp() override { calls.push_back("JumpUp"); }
    void FireDown() override { calls.push_back("FireDown"); }
    void FireUp() override { calls.push_back("FireUp"); }
    void Grenade() override { calls.push_back("Grenade"); }
    std::string GetId() override { return "LocalPlayerId"; }
};

class CommandBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkManager::Set(std::make_shared<NetworkManager>());
        receiver = runtime->createEntity("Receiver")->addComponent<NetworkReceiver>();
        input = runtime->createEntity("Controls")->addComponent<PlayerInputComponent>();
    }
    // Registers the new component as the current target, so a second call takes the commands away
    // from the first. The runtime owns the component; the pointer dangles once its entity is
    // destroyed.
    RecordingTarget* character(const char* name) {
        auto* t = runtime->createEntity(name)->addComponent<RecordingTarget>();
        NetworkManager::Instance()->SetPlayerInputComponent(t);
        return t;
    }
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    NetworkReceiver* receiver = nullptr;
    PlayerInputComponent* input = nullptr;
};

TEST_F(CommandBusTest, EachControlReachesItsOperation) {
    RecordingTarget* soldier = character("Soldier");
    input->MoveLeftDown();
    input->MoveLeftUp();
    input->MoveRightDown();
    input->MoveRightUp();
    input->JumpDown();
    input->JumpUp();
    input->FireDown();
    input->FireUp();
    input->Grenade();
    EXPECT_EQ(soldier->calls, (std::vector<std::string>{"MoveLeftDown", "MoveLeftUp", "MoveRightDown", "MoveRightUp",
                                                         "JumpDown", "JumpUp", "FireDown", "FireUp", "Grenade"}));
}

TEST_F(CommandBusTest, UnknownAndWrongCaseTextsAreIgnored) {
    RecordingTarget* soldier = character("Soldier");
    // Near misses on purpose: a missing letter, wrong case, an empty text, and names with a part
    // too few or too many.
    for (const char* text : {"movelefdown", "MOVELEFTDOWN", "moveLeftDown", "", "Jump", "GrenadeDown"}) {
        PlayerInputComponent::Send(text);
    }
    EXPECT_TRUE(soldier->calls.empty());
}

TEST_F(CommandBusTest, LatestTargetWins) {
    RecordingTarget* first = character("First");
    RecordingTarget* vehicle = character("Vehicle");
    input->JumpDown();
    EXPECT_TRUE(first->calls.empty());
    EXPECT_EQ(vehicle->calls.size(), 1u);
}

TEST_F(CommandBusTest, CommandsWithoutALiveTargetOrReceiverAreDropped) {
    input->FireDown();  // before any character started
    RecordingTarget* soldier = character("Soldier");
    runtime->destroy(&soldier->entity());
    // Destruction takes effect at the end of a frame, so one frame must run before the target is
    // really gone.
    runtime->runFrames(1);
    EXPECT_NO_THROW(input->FireDown());
    runtime->destroy(&receiver->entity());
    runtime->runFrames(1);
    EXPECT_NO_THROW(input->FireDown());
    EXPECT_NO_THROW(NetworkManager::Instance()->SetPlayerInputComponent(nullptr));
}

TEST_F(CommandBusTest, NewestReceiverReplacesTheOld) {
    auto* second = runtime->createEntity("Receiver 2")->addComponent<NetworkReceiver>();
    RecordingTarget* soldier = character("Soldier");
    EXPECT_EQ(second->target(), soldier);
    EXPECT_EQ(receiver->target(), nullptr);
}

}  // namespace
