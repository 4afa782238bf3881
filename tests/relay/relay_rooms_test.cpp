// The relay's rules without the network: hello, rooms, the master, the scene, views and their
// owners, the buffer a joiner receives, and what a leave takes away.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/relay/relay_rooms.h"

namespace {
using services::RelayActions;
using services::RelayKind;
using services::RelayMessage;
using services::RelayPeerId;

// Checks the room rules by handing messages straight to `rooms` as if three connections had sent
// them, and reading the sends and closes that come back. Each helper builds one message and passes
// it through `send`, which moves the clock on; `to` and `kinds` then reduce the result to what one
// peer would see, in order. All state sits in `rooms` and `now`, new for each test, so view ids
// start from 1 again. A peer says hello before anything else, and is in a room before it
// instantiates, calls or streams.
class RelayRoomsTest : public ::testing::Test {
protected:
    static constexpr RelayPeerId A = 1, B = 2, C = 3;

    // The clock moves before the call, so after a send `now` is still the time that message was
    // received at. Tests compare stamps with `now` for that reason, and must do so before the next
    // send.
    RelayActions send(RelayPeerId from, RelayMessage m) { return rooms.Receive(from, m, ++now); }
    RelayActions send(RelayPeerId from, RelayKind kind) {
        RelayMessage m;
        m.kind = kind;
        return send(from, m);
    }
    // The nickname is derived from the user id. Tests of refused hellos pass another protocol or
    // an empty user id and leave the rest as it is.
    RelayActions hello(RelayPeerId from, const std::string& userId, std::uint16_t protocol = services::RelayProtocolVersion) {
        RelayMessage m;
        m.kind = RelayKind::Hello;
        m.protocol = protocol;
        m.userId = userId;
        m.nickname = "nick of " + userId;
        return send(from, m);
    }
    // With the default size a second peer still fits and a third does not, which the tests about
    // full rooms count on.
    RelayActions create(RelayPeerId from, const std::string& name = "default", std::uint8_t maxPlayers = 2) {
        RelayMessage m;
        m.kind = RelayKind::CreateRoom;
        m.name = name;
        m.maxPlayers = maxPlayers;
        m.flags = services::RelayRoomVisible | services::RelayRoomOpen | services::RelayRoomPublishUserIds;
        return send(from, m);
    }
    RelayActions instantiate(RelayPeerId from) {
        RelayMessage m;
        m.kind = RelayKind::Instantiate;
        m.name = "MultiplayerCharacter";
        m.position = {22, 5, 0};
        return send(from, m);
    }
    // The first number of the enum stays 1 and only `value` varies, so a test can tell by the
    // value which of several calls with one name it received.
    RelayActions call(RelayPeerId from, std::uint32_t viewId, const std::string& name, int value) {
        RelayMessage m;
        m.kind = RelayKind::Call;
        m.viewId = viewId;
        m.name = name;
        m.values = {services::RelayEnum{1, value}};
        return send(from, m);
    }
    RelayActions state(RelayPeerId from, std::uint32_t viewId) {
        RelayMessage m;
        m.kind = RelayKind::State;
        m.viewId = viewId;
        m.values = {services::RelayVec3{1, 2, 0}};
        return send(from, m);
    }
    // A and B in "default", A the master, each with one object (views 1 and 2).
    void twoInARoom() {
        // The order fixes who is who: A must create before B's random join, which would otherwise
        // find no room, and A instantiates first, so view 1 is A's and view 2 is B's.
        hello(A, "ann");
        hello(B, "bob");
        create(A);
        send(B, RelayKind::JoinRandom);
        instantiate(A);
        instantiate(B);
    }

    // Keeps the order in which the relay sent, and copies the messages, so the result outlives a
    // temporary such as `to(send(...), B)`. The reliable flag is lost here; a test that needs it
    // reads `sends` directly.
    static std::vector<RelayMessage> to(const RelayActions& actions, RelayPeerId peer) {
        std::vector<RelayMessage> out;
        for (const auto& s : actions.sends) {
            if (s.to == peer) out.push_back(s.message);
        }
        return out;
    }
    // Comparing the whole list of kinds checks number and order at once: an extra message fails a
    // test just as a missing one does.
    static std::vector<RelayKind> kinds(const std::vector<RelayMessage>& messages) {
        std::vector<RelayKind> out;
        for (const auto& m : messages) out.push_back(m.kind);
        return out;
    }

    services::RelayRooms rooms;
    // Starts well above zero, so a stamp that was left at zero can't pass for the relay's time.
    std::uint32_t now = 1000;
};

TEST_F(RelayRoomsTest, AConnectionSaysHelloFirstWithTheRightProtocolAndAUserId) {
    auto early = send(A, RelayKind::JoinRandom);
    ASSERT_EQ(kinds(to(early, A)), std::vector<RelayKind>{RelayKind::Refused});
    EXPECT_EQ(to(early, A)[0].code, static_cast<std::uint16_t>(services::RelayErrorCode::NoHello));

    // One above the relay's version is enough for a mismatch. B gets both a message and a close.
    auto old = hello(B, "bob", services::RelayProtocolVersion + 1);
    EXPECT_EQ(kinds(to(old, B)), std::vector<RelayKind>{RelayKind::Refused});
    ASSERT_EQ(old.closes.size(), 1u);
    EXPECT_EQ(old.closes[0].second, services::RelayCloseReason::ProtocolMismatch);

    auto nameless = hello(C, "");
    ASSERT_EQ(nameless.closes.size(), 1u);
    EXPECT_EQ(nameless.closes[0].second, services::RelayCloseReason::BadHello);

    // A was refused above for skipping its hello, yet the same peer can still say it now and is
    // welcomed.
    auto welcome = hello(A, "ann");
    ASSERT_EQ(kinds(to(welcome, A)), std::vector<RelayKind>{RelayKind::Welcome});
    EXPECT_EQ(to(welcome, A)[0].stamp, now) << "every message out carries the relay's time";
    EXPECT_TRUE(welcome.closes.empty());
}

TEST_F(RelayRoomsTest, TheFirstFindsNoRoomCreatesDefaultAndIsItsMaster) {
    hello(A, "ann");
    // A random join never makes a room by itself: with none there it fails with a code, and the
    // peer has to send CreateRoom as its next step.
    auto join = send(A, RelayKind::JoinRandom);
    ASSERT_EQ(kinds(to(join, A)), std::vector<RelayKind>{RelayKind::JoinFailed});
    EXPECT_EQ(to(join, A)[0].code, static_cast<std::uint16_t>(services::RelayErrorCode::NoOpenRoom));

    auto made = create(A);
    const auto joined = to(made, A);
    ASSERT_EQ(kinds(joined), std::vector<RelayKind>{RelayKind::RoomJoined});
    EXPECT_EQ(joined[0].name, "default");
    // Compared as a whole, so the creator carries these two flags and no others.
    EXPECT_EQ(joined[0].flags, services::RelayJoinedCreated | services::RelayJoinedMaster);
    ASSERT_EQ(joined[0].players.size(), 1u);
    EXPECT_EQ(joined[0].players[0].userId, "ann");
    EXPECT_EQ(rooms.Room("default")->masterUserId, "ann");
}

TEST_F(RelayRoomsTest, ARoomTakesTwoAndThenNoRandomJoinAndItsNameStaysTaken) {
    twoInARoom();
    hello(C, "cid");
    auto join = send(C, RelayKind::JoinRandom);
    EXPECT_EQ(kinds(to(join, C)), std::vector<RelayKind>{RelayKind::JoinFailed});
    // A full room still holds its name: C can neither join it nor create another one called
    // "default".
    auto again = create(C);
    ASSERT_EQ(kinds(to(again, C)), std::vector<RelayKind>{RelayKind::CreateFailed});
    EXPECT_EQ(to(again, C)[0].code, static_cast<std::uint16_t>(services::RelayErrorCode::RoomNameExists));
    EXPECT_EQ(to(again, C)[0].text, "A room named default already exists");
    // Two of two places are taken, so the room is not joinable although it was created open.
    EXPECT_FALSE(rooms.Room("default")->joinable);

    // A place frees up: the room takes random joins again.
    send(B, RelayKind::LeaveRoom);
    EXPECT_TRUE(rooms.Room("default")->joinable);
    // C's two failures left no trace: it joins without a new hello.
    EXPECT_EQ(kinds(to(send(C, RelayKind::JoinRandom), C))[0], RelayKind::RoomJoined);
}

TEST_F(RelayRoomsTest, ARoomAsksForMoreThanTwoAndGetsTwo) {
    hello(A, "ann");
    // Nine places are asked for. If the relay granted them, C's join as the third player would
    // succeed; it fails, so the limit is two.
    create(A, "big", 9);
    hello(B, "bob");
    send(B, RelayKind::JoinRandom);
    hello(C, "cid");
    EXPECT_EQ(kinds(to(send(C, RelayKind::JoinRandom), C)), std::vector<RelayKind>{RelayKind::JoinFailed});
}

TEST_F(RelayRoomsTest, NoRoomHoldsTheSameUserIdTwice) {
    hello(A, "ann");
    create(A);
    hello(B, "ann");  // the same account on a second device
    // Only one of two places is taken, so the room isn't full; the user id already inside is what
    // turns B away.
    EXPECT_EQ(kinds(to(send(B, RelayKind::JoinRandom), B)), std::vector<RelayKind>{RelayKind::JoinFailed});
    EXPECT_EQ(rooms.Room("default")->userIds, std::vector<std::string>{"ann"});
}

TEST_F(RelayRoomsTest, TheMastersSceneIsTheRoomsAndJoinersLearnIt) {
    hello(A, "ann");
    create(A);
    RelayMessage scene;
    scene.kind = RelayKind::SetScene;
    scene.scene = "MultiplayerScene";
    // Set before B joins, so B can only learn the scene from its RoomJoined message.
    send(A, scene);
    hello(B, "bob");
    const auto joined = to(send(B, RelayKind::JoinRandom), B);
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(joined[0].scene, "MultiplayerScene");
    EXPECT_EQ(joined[0].flags, 0) << "neither created nor master";

    // B is in the room but not its master. Its attempt is answered to B alone, A hears nothing,
    // and the stored scene stays as A set it.
    scene.scene = "Elsewhere";
    const auto refused = send(B, scene);
    EXPECT_EQ(kinds(to(refused, B)), std::vector<RelayKind>{RelayKind::Refused}) << "only the master sets the scene";
    EXPECT_TRUE(to(refused, A).empty());
    EXPECT_EQ(rooms.Room("default")->scene, "MultiplayerScene");
}

TEST_F(RelayRoomsTest, TheRelayGivesViewIdsAndTellsTheWholeRoom) {
    hello(A, "ann");
    hello(B, "bob");
    create(A);
    send(B, RelayKind::JoinRandom);
    // The owner is told as well as the others, because the relay picks the view id and A has no
    // other way to learn it.
    const auto made = instantiate(A);
    for (RelayPeerId peer : {A, B}) {
        const auto got = to(made, peer);
        ASSERT_EQ(kinds(got), std::vector<RelayKind>{RelayKind::Instantiated});
        EXPECT_EQ(got[0].viewId, 1u);
        EXPECT_EQ(got[0].userId, "ann");
        EXPECT_EQ(got[0].name, "MultiplayerCharacter");
    }
    // Ids count on across players: B's first object gets 2, not a 1 of its own.
    EXPECT_EQ(to(instantiate(B), A)[0].viewId, 2u);

    hello(C, "cid");
    // C has said hello, so what is refused here is instantiating without being in a room.
    EXPECT_EQ(kinds(to(instantiate(C), C)), std::vector<RelayKind>{RelayKind::Refused}) << "outside a room";
}

TEST_F(RelayRoomsTest, OnlyAViewsOwnerSendsItsCallsAndItsState) {
    twoInARoom();
    const auto forwarded = call(A, 1, "SetWeaponRPC", 2);
    ASSERT_EQ(kinds(to(forwarded, B)), std::vector<RelayKind>{RelayKind::RemoteCall});
    EXPECT_EQ(to(forwarded, B)[0].userId, "ann") << "the relay stamps the sender";
    EXPECT_EQ(to(forwarded, B)[0].stamp, now);
    EXPECT_TRUE(to(forwarded, A).empty()) << "not back to the sender";
    // Checked on the raw sends because `to` drops the reliable flag. A single send means the state
    // isn't echoed to A either.
    const auto streamed = state(A, 1);
    ASSERT_EQ(streamed.sends.size(), 1u);
    EXPECT_FALSE(streamed.sends[0].reliable) << "states go on the unreliable channel";
    EXPECT_EQ(streamed.sends[0].message.kind, RelayKind::RemoteState);

    // These three are dropped without an answer, unlike a refused scene, so the counter is the
    // only sign of them; it must rise by exactly three.
    const std::size_t refusedBefore = rooms.Refused();
    EXPECT_TRUE(call(B, 1, "SetWeaponRPC", 3).sends.empty()) << "B's call for A's view";
    EXPECT_TRUE(state(B, 1).sends.empty()) << "B's state for A's view";
    EXPECT_TRUE(call(A, 99, "SetWeaponRPC", 3).sends.empty()) << "a view that is not there";
    EXPECT_EQ(rooms.Refused(), refusedBefore + 3);
    // The one entry is A's accepted call from the start of the test.
    EXPECT_EQ(rooms.Room("default")->bufferedCalls, 1u) << "refused calls are not buffered";
}

TEST_F(RelayRoomsTest, AJoinerGetsEveryObjectThenTheLastCallPerViewAndNameThenLiveTraffic) {
    hello(A, "ann");
    create(A);
    instantiate(A);  // view 1
    call(A, 1, "SetWeaponRPC", 1);
    call(A, 1, "SetGrenadeRPC", 2);
    // The buffer is keyed by view and name. Weapon 1, grenade 2, weapon 3 leaves grenade 2 and
    // then weapon 3: the new call takes the old one's place in the count but goes to the end of
    // the order.
    call(A, 1, "SetWeaponRPC", 3);  // the latest weapon replaces the first
    // Built by hand because `call` always adds a value; this one has none and must be buffered all
    // the same.
    RelayMessage look;
    look.kind = RelayKind::Call;
    look.viewId = 1;
    look.name = "SetAnimators";
    send(A, look);
    EXPECT_EQ(rooms.Room("default")->bufferedCalls, 3u);

    hello(B, "bob");
    const auto got = to(send(B, RelayKind::JoinRandom), B);
    // The object comes before the calls on it, so a joiner never gets a call for a view it doesn't
    // know yet.
    ASSERT_EQ(kinds(got), (std::vector<RelayKind>{RelayKind::RoomJoined, RelayKind::Instantiated, RelayKind::RemoteCall,
                                                  RelayKind::RemoteCall, RelayKind::RemoteCall}));
    EXPECT_EQ(got[2].name, "SetGrenadeRPC") << "in the order the calls were last set";
    EXPECT_EQ(got[3].name, "SetWeaponRPC");
    EXPECT_EQ(std::get<services::RelayEnum>(got[3].values[0]).value, 3) << "the latest weapon";
    EXPECT_EQ(got[4].name, "SetAnimators");
    // After the replay a live call reaches B once, as the same kind of message as a buffered one.
    EXPECT_EQ(kinds(to(call(A, 1, "SetWeaponRPC", 0), B)), std::vector<RelayKind>{RelayKind::RemoteCall});
}

TEST_F(RelayRoomsTest, TheBufferStaysBoundedHoweverManyCallsAViewSends) {
    hello(A, "ann");
    create(A);
    instantiate(A);
    // A thousand calls under one name fill a single slot.
    for (int i = 0; i < 1000; ++i) call(A, 1, "SetWeaponRPC", i % 4);
    // "SetWeaponRPC" already holds a slot, so with these the view has used six names more than the
    // cap, and the count still stops at the cap.
    for (std::size_t i = 0; i < services::RelayRooms::MaxCallNamesPerView + 5; ++i) call(A, 1, "Call" + std::to_string(i), 0);
    EXPECT_EQ(rooms.Room("default")->bufferedCalls, services::RelayRooms::MaxCallNamesPerView);
    // A already owns one view, so it asks for four more than the cap in total.
    for (std::size_t i = 0; i < services::RelayRooms::MaxViewsPerPlayer + 3; ++i) instantiate(A);
    EXPECT_EQ(rooms.Room("default")->views, services::RelayRooms::MaxViewsPerPlayer);
}

TEST_F(RelayRoomsTest, ALeaverTakesItsObjectsAndBufferedCallsAndHandsOnTheMaster) {
    twoInARoom();
    // One call on each view, so the count after the drop shows whose call went: two before, one
    // after.
    call(A, 1, "SetWeaponRPC", 2);
    call(B, 2, "SetWeaponRPC", 1);
    const auto gone = rooms.Drop(A, ++now);  // a time-out is a drop too
    const auto toB = to(gone, B);
    // The order is part of the rule: first the leaver's objects go, then the leaver, and last the
    // new master is named.
    ASSERT_EQ(kinds(toB), (std::vector<RelayKind>{RelayKind::Destroyed, RelayKind::PlayerLeft, RelayKind::MasterChanged}));
    EXPECT_EQ(toB[0].viewId, 1u);
    EXPECT_EQ(toB[1].userId, "ann");
    EXPECT_EQ(toB[2].userId, "bob");
    const auto room = rooms.Room("default");
    ASSERT_TRUE(room);
    EXPECT_EQ(room->masterUserId, "bob");
    EXPECT_EQ(room->views, 1u);
    EXPECT_EQ(room->bufferedCalls, 1u) << "only bob's call is left";

    hello(C, "cid");
    // C takes the freed place and gets only bob's object and call; nothing of ann's is replayed.
    const auto got = to(send(C, RelayKind::JoinRandom), C);
    ASSERT_EQ(kinds(got), (std::vector<RelayKind>{RelayKind::RoomJoined, RelayKind::Instantiated, RelayKind::RemoteCall}));
    EXPECT_EQ(got[1].userId, "bob");

    // The master leaves while C is still inside, so the room lives on until C leaves too.
    const auto left = send(B, RelayKind::LeaveRoom);
    EXPECT_EQ(kinds(to(left, B)), std::vector<RelayKind>{RelayKind::LeftRoom});
    send(C, RelayKind::LeaveRoom);
    EXPECT_FALSE(rooms.Room("default")) << "an empty room is removed";
    EXPECT_TRUE(rooms.Rooms().empty());
}

}  // namespace
