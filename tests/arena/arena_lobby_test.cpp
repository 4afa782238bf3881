// The arena lobby on a fake service: the first device creates "default" and spawns, a joiner
// follows the master's scene, a full room ends on the settings tab, and a lost connection ends
// in the menu, with a dialog only in the lobby and the arena.
#include "engine/time/time.h"
#include "game/app/game_manager.h"
#include "game/arena/arena_component.h"
#include "game/arena/arena_report.h"
#include "game/arena/multiplayer_component.h"
#include "game/arena/multiplayer_manager.h"
#include "game/arena/network_values.h"
#include "game/player/player_manager.h"
#include "tests/arena/arena_session_fixture.h"

namespace {

using Asked = std::vector<std::string>;

TEST_F(ArenaSessionTest, TheFirstDeviceCreatesDefaultLoadsTheArenaAndSpawnsOnceAfterTheSpawnTime) {
    Launch();
    ASSERT_TRUE(RunUntilIn(ConstantsManager::MultiplayerScene));
    // With no join answer prepared the random join finds nothing, so the lobby goes on to create
    // the room and then names the scene as its master.
    EXPECT_EQ(service->asked, (Asked{"Connect", "JoinRandom", "Nickname ", "Create default", "Scene MultiplayerScene"}));
    ASSERT_EQ(service->createdWith.size(), 1u);
    const RoomOptionsModel& options = service->createdWith[0];
    EXPECT_EQ(options.maxPlayers, 2);
    EXPECT_TRUE(options.isVisible && options.isOpen && options.publishUserId);
    EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::Multiplayer);
    EXPECT_TRUE(MultiplayerServiceManager::AutomaticallySyncScene());
    EXPECT_FALSE(ServiceRequest::IsAwaited(MultiplayerComponent::Flow)) << "the busy indicator has gone";

    const double arrived = engine::Time::time();
    ASSERT_TRUE(RunUntilSpawned());
    // The wait counts from arrival in the arena, not from the launch; 0.02 seconds are allowed for
    // the frame in which the time was read.
    EXPECT_GE(engine::Time::time() - arrived, 1.0 - 0.02) << "spawnTime of the scene";
    // Three more seconds are three times the spawn time, so a timer that started over would show
    // up as a second character.
    session->StepFrames(3 * FramesPerSecond);
    ASSERT_EQ(service->instantiated.size(), 1u) << "one character of its own";
    EXPECT_EQ(service->instantiated[0].templateName, "MultiplayerCharacter");
    EXPECT_NEAR(service->instantiated[0].position.x, 22.0f, 1e-4f);
    EXPECT_TRUE(PlayerManager::IsRegistered("ann")) << "under the owner's user id";
}

TEST_F(ArenaSessionTest, AJoinerLoadsTheMastersSceneAndGetsTheObjectsThatCameBeforeIt) {
    // Answers are prepared before Launch because the lobby asks for a room on its own once it is
    // connected.
    service->joinAnswers = {FakeMultiplayerService::Joined(ConstantsManager::MultiplayerScene)};
    Launch();
    ASSERT_TRUE(session->RunUntil([&] { return service->inRoom; }, 5 * FramesPerSecond));
    // The relay's buffer arrives at once, while this device is still at the title.
    MultiplayerServiceManager::Instantiated(Other());
    // This arrives while there is no arena to hold the object. Both the object and the call made
    // on it have to be kept, in order, until the scene is in.
    MultiplayerServiceManager::Call(50, "bob", "SetWeaponRPC", {WeaponValue(EnumWeapon::ShotGun)}, 99.0);
    EXPECT_FALSE(Character("bob"));
    ASSERT_TRUE(RunUntilIn(ConstantsManager::MultiplayerScene));
    EXPECT_EQ(Count("Create default"), 0);
    EXPECT_EQ(Count("Scene MultiplayerScene"), 0) << "only the master says which scene";
    session->StepFrames(2);
    MultiplayerCharacterComponent* bob = Character("bob");
    ASSERT_TRUE(bob);
    EXPECT_FALSE(bob->IsMine());
    // ShotGun is not the default weapon, so this shows that the early call was kept and applied
    // after bob had been created.
    EXPECT_EQ(bob->WeaponKind(), EnumWeapon::ShotGun);
    ASSERT_TRUE(RunUntilSpawned());
}

TEST_F(ArenaSessionTest, AFullRoomTriesTheJoinOnceMoreThenShowsTheMessageAndOkOpensTheSettingsTab) {
    int settingsShown = 0;
    const RoomAnswerModel full = FakeMultiplayerService::Refused("A room named default already exists", true);
    // Two refusals are prepared because the lobby goes through join and create twice. The list of
    // requests below then proves that it stops there and does not ask a third time.
    service->createAnswers = {full, full};
    Launch();
    MultiplayerManager::SetShowSettingsStep([&] { ++settingsShown; });
    ASSERT_TRUE(session->RunUntil([&] { return Dialog() != nullptr; }, 5 * FramesPerSecond));
    EXPECT_EQ(service->asked, (Asked{"Connect", "JoinRandom", "Nickname ", "Create default", "JoinRandom", "Create default"}));
    EXPECT_EQ(Dialog()->Content(), "A room named default already exists");
    EXPECT_FALSE(ServiceRequest::IsAwaited(MultiplayerComponent::Flow));
    // The dialog alone must not open the settings; the step waits for OK, and the count of 1
    // afterwards shows it runs once.
    EXPECT_EQ(settingsShown, 0);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(settingsShown, 1);
    EXPECT_TRUE(ArenaReport::SettingsShown());
    session->StepFrames(FramesPerSecond);
    EXPECT_FALSE(Dialog());
    EXPECT_FALSE(InScene(ConstantsManager::MultiplayerScene));
}

// The create is refused because the other device made the room between this one's first join and
// its create. The second join then finds that room, so the player sees no dialog.
TEST_F(ArenaSessionTest, TwoDevicesRacingForDefaultMeetThroughTheSecondJoin) {
    service->createAnswers = {FakeMultiplayerService::Refused("A room named default already exists", true)};
    // Join answers are used in order: the first join is refused, the one after the failed create
    // succeeds.
    service->joinAnswers = {FakeMultiplayerService::Refused("No open room"),
                            FakeMultiplayerService::Joined(ConstantsManager::MultiplayerScene)};
    Launch();
    ASSERT_TRUE(RunUntilIn(ConstantsManager::MultiplayerScene));
    EXPECT_EQ(service->asked, (Asked{"Connect", "JoinRandom", "Nickname ", "Create default", "JoinRandom"}));
    EXPECT_FALSE(Dialog());
}

TEST_F(ArenaSessionTest, NothingToConnectToShowsTheCauseOkLoadsTheMenuAndItsArenaButtonTriesAgain) {
    service->connectFailure = "ConnectFailed";
    Launch();
    ASSERT_TRUE(session->RunUntil([&] { return Dialog() != nullptr; }, 5 * FramesPerSecond));
    EXPECT_EQ(Dialog()->Content(), "ConnectFailed");
    // The flow must no longer be awaited once the dialog is up, or the busy indicator would stay
    // behind it.
    EXPECT_FALSE(ServiceRequest::IsAwaited(MultiplayerComponent::Flow));
    ASSERT_TRUE(PressOk());
    ASSERT_TRUE(RunUntilIn(ConstantsManager::MenuScene));

    // The menu's arena button (its template, as the menu places it) asks to connect again.
    service->connectFailure.clear();
    engine::Entity* button = session->Runtime().instantiate("UI/ArenaButton");
    session->StepFrame();
    button->getComponent<engine::UIButton>()->submit();
    EXPECT_TRUE(RunUntilIn(ConstantsManager::MultiplayerScene));
    // One connect is the failed one from the launch and the other comes from the button, so the
    // lobby did not retry on its own.
    EXPECT_EQ(Count("Connect"), 2);
}

TEST_F(ArenaSessionTest, ALostConnectionInTheArenaShowsTheCauseAndOkLoadsTheMenuLeavingTheRoom) {
    Launch();
    ASSERT_TRUE(RunUntilSpawned());
    // The drop comes after the spawn, with the character already in the arena. The dialog has to
    // be up one frame later.
    service->Drop("ServerTimeout");
    session->StepFrame();
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(Dialog()->Content(), "ServerTimeout");
    ASSERT_TRUE(PressOk());
    EXPECT_TRUE(RunUntilIn(ConstantsManager::MenuScene));
    // The lobby must be back at Idle, or a later press of the arena button would find it still
    // busy with the lost session.
    EXPECT_EQ(MultiplayerComponent::Instance()->State(), EnumLobbyState::Idle);
}

TEST_F(ArenaSessionTest, NoCharacterIsSpawnedOutsideARoom) {
    Launch();
    ASSERT_TRUE(RunUntilIn(ConstantsManager::MultiplayerScene));
    // OK is never pressed, so the arena scene stays loaded while the spawn time passes. The room
    // has to be checked when the time is up and not only when the scene starts.
    service->Drop("ServerTimeout");  // before the spawn time, with the dialog up
    session->StepFrames(3 * FramesPerSecond);
    EXPECT_TRUE(service->instantiated.empty());
}

TEST_F(ArenaSessionTest, BackInTheMenuTheRoomIsLeftALaterDropIsOnlyLoggedAndTheButtonJoinsStraightAway) {
    Launch();
    ASSERT_TRUE(RunUntilSpawned());
    ASSERT_TRUE(TransitionManager::LoadMenu());  // the pause menu's quit
    ASSERT_TRUE(RunUntilIn(ConstantsManager::MenuScene));
    // The test loads the menu and never asks to leave; the request follows from the arena scene
    // going away, so each way out of the arena gives up the place in the room.
    EXPECT_EQ(Count("Leave"), 1) << "the arena scene went: the room is left";
    EXPECT_EQ(MultiplayerComponent::Instance()->State(), EnumLobbyState::Idle);

    // Still connected: the arena button joins without asking to connect again.
    service->joinAnswers = {FakeMultiplayerService::Joined(ConstantsManager::MultiplayerScene)};
    // Leaving the room kept the connection, so this goes straight to a join: JoinRandom rises to 2
    // while Connect stays at 1.
    MultiplayerManager::Connect();
    ASSERT_TRUE(RunUntilIn(ConstantsManager::MultiplayerScene));
    EXPECT_EQ(Count("Connect"), 1);
    EXPECT_EQ(Count("JoinRandom"), 2);

    ASSERT_TRUE(TransitionManager::LoadMenu());
    ASSERT_TRUE(RunUntilIn(ConstantsManager::MenuScene));
    // The lobby is idle and the player is in the menu, so the drop is logged at Info level only. A
    // dialog here would interrupt someone who is no longer playing in the arena.
    service->Drop("ServerTimeout");
    session->StepFrames(FramesPerSecond);
    EXPECT_FALSE(Dialog()) << "a drop in the menu sends no one anywhere";
    EXPECT_TRUE(InScene(ConstantsManager::MenuScene));
    EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Info, "ended outside the arena (ServerTimeout)"));
}

}  // namespace
