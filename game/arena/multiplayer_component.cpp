/*
 * Takes the player from the menu's arena button into a room, as a state machine held in _state.
 * Connect leads to a random join, a refused join to creating the room, and success to InRoom;
 * failures and disconnects return to Idle and show a dialog. Each step sets its state before
 * sending its request, and the answer handlers choose the next step. One persistent instance
 * serves all scenes and is the target of the service's callbacks.
 */
#include "game/arena/multiplayer_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "game/app/game_manager.h"
#include "game/app/loading_manager.h"
#include "game/app/popup_manager.h"
#include "game/app/transition_manager.h"
#include "game/arena/arena_report.h"
#include "game/arena/multiplayer_manager.h"
#include "game/online/service_request.h"
#include "game/persistence/player_data_manager.h"
#include "game/player/player_manager.h"

namespace {
// The one live instance; a Ref, so it does not keep the component alive.
engine::Ref<MultiplayerComponent>& instance() {
    static engine::Ref<MultiplayerComponent> slot;
    return slot;
}

IMultiplayerService& Service() { return MultiplayerServiceManager::Service(); }
}  // namespace

MultiplayerComponent* MultiplayerComponent::Instance() { return instance().get(); }

void MultiplayerComponent::onCreate() {
    entity().setPersistent(true);
    // A scene that loads again brings another copy. That copy destroys itself and returns before
    // registering, so the manager and the callbacks stay with the first.
    if (instance()) {
        engine::Runtime::current().destroy(&entity());
        return;
    }
    instance() = this;
    MultiplayerManager::SetMultiplayerComponent(engine::Ref<IMultiplayerComponent>(this));
    MultiplayerServiceManager::SetCallbacks(engine::Ref<IMultiplayerCallbacks>(this));
}

void MultiplayerComponent::onDestroy() {
    // A surplus copy is destroyed too, and must not clear the slot that belongs to the first.
    if (instance().refersTo(this)) instance().reset();
}

void MultiplayerComponent::Connect() {
    // Anything but Idle means an attempt or a room is in progress; a second press would start a
    // competing request.
    if (_state != EnumLobbyState::Idle) {
        engine::Log::info("The arena button was pressed while the lobby is busy; ignored");
        return;
    }
    if (Service().IsConnected()) {
        JoinRoom();  // still connected from an earlier arena: a connect now would get no answer
        return;
    }
    _state = EnumLobbyState::Connecting;
    ServiceRequest::Send<ServiceDone>(
        Flow, engine::Ref<MultiplayerComponent>(this), EnumRequestStart::FromButton,
        [](ServiceReply<ServiceDone> reply) { Service().Connect(reply); },
        [](MultiplayerComponent& self, ServiceDone) { self.JoinRoom(); },
        [](MultiplayerComponent& self, const std::string& cause) { self.OnRequestFailed(cause); });
}

void MultiplayerComponent::JoinRoom() {
    PlayerManager::ClearPlayerComponents();
    GameManager::SetEnumGameState(EnumGameState::Multiplayer);
    // Reset here and not in JoinRandomRoom, which also runs for the retry; resetting it there
    // would let join and create alternate without limit.
    _joinRetried = false;
    JoinRandomRoom();
    Service().SetNickName(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerName));
}

void MultiplayerComponent::JoinRandomRoom() {
    _state = EnumLobbyState::Joining;
    MultiplayerServiceManager::SetAutomaticallySyncScene(true);
    ServiceRequest::Send<RoomAnswerModel>(
        Flow, engine::Ref<MultiplayerComponent>(this), EnumRequestStart::FromButton,
        [](ServiceReply<RoomAnswerModel> reply) { Service().JoinRandomRoom(reply); },
        [](MultiplayerComponent& self, RoomAnswerModel answer) { self.OnJoinAnswer(answer); },
        [](MultiplayerComponent& self, const std::string& cause) { self.OnRequestFailed(cause); });
}

void MultiplayerComponent::CreateRoom() {
    _state = EnumLobbyState::Creating;
    MultiplayerServiceManager::SetAutomaticallySyncScene(true);
    RoomOptionsModel options;
    options.name = MultiplayerManager::RoomName;
    options.maxPlayers = MultiplayerManager::MaxPlayers;
    options.isVisible = true;
    options.isOpen = true;
    options.publishUserId = true;
    // The options are captured by value because the local variable may be gone when the request
    // runs.
    ServiceRequest::Send<RoomAnswerModel>(
        Flow, engine::Ref<MultiplayerComponent>(this), EnumRequestStart::FromButton,
        [options](ServiceReply<RoomAnswerModel> reply) { Service().CreateRoom(options, reply); },
        [](MultiplayerComponent& self, RoomAnswerModel answer) { self.OnCreateAnswer(answer); },
        [](MultiplayerComponent& self, const std::string& cause) { self.OnRequestFailed(cause); });
}

void MultiplayerComponent::OnJoinAnswer(const RoomAnswerModel& answer) {
    // A refused join is a normal answer, not a failure: the first player finds no room and goes on
    // to create it.
    if (!answer.joined) {
        engine::Log::info("No room to join (" + answer.message + "); creating one");
        CreateRoom();
        return;
    }
    // The busy indicator has gone with the answer; the scene follows through the scene sync.
    _state = EnumLobbyState::InRoom;
    ArenaReport::NoteRoom(answer.roomName);
    MultiplayerServiceManager::RoomSceneChanged(answer.scene);
}

void MultiplayerComponent::OnCreateAnswer(const RoomAnswerModel& answer) {
    if (answer.joined) {
        _state = EnumLobbyState::InRoom;
        ArenaReport::NoteRoom(answer.roomName);
        // The creator loads the arena itself, while a player who joins is given the room's scene
        // in OnJoinAnswer.
        TransitionManager::LoadMultiplayer();
        return;
    }
    if (answer.nameExists && !_joinRetried) {
        // Another device made the room between our join and our create: it may have room for us.
        _joinRetried = true;
        // One retry per attempt: join refused, create refused because the name exists, join again.
        // If that join is refused and the create hits the name once more, the flag is set and the
        // dialog below ends the attempt.
        JoinRandomRoom();
        return;
    }
    _state = EnumLobbyState::Idle;
    ShowPopUp(answer.message, [] { MultiplayerManager::ShowSettings(); });
}

void MultiplayerComponent::OnRequestFailed(const std::string& cause) {
    // A disconnect may already have ended the attempt and shown its dialog; the request failing as
    // well must not show a second one.
    if (_state == EnumLobbyState::Idle) return;
    _state = EnumLobbyState::Idle;
    ShowPopUp(cause, [] { TransitionManager::LoadMenu(); });
}

void MultiplayerComponent::OnDisconnected(const std::string& cause) {
    // Covers a connection that ends while no one is using the arena, and a request failure that
    // was handled first: either way the player is not interrupted.
    if (_state == EnumLobbyState::Idle) {
        engine::Log::info("The connection to the arena relay ended outside the arena (" + cause + ")");
        return;
    }
    _state = EnumLobbyState::Idle;
    // The connection can drop while the arena is still loading, so the overlay is removed before
    // the dialog appears.
    LoadingManager::ClearLoading();
    ShowPopUp(cause, [] { TransitionManager::LoadMenu(); });
}

void MultiplayerComponent::OnLeftRoom() {
    // Without the return to Idle, the next press of the arena button would be ignored as busy. The
    // other states are kept, so a late notice about an old room does not cancel a new attempt.
    if (_state == EnumLobbyState::InRoom) _state = EnumLobbyState::Idle;
}

// onOk is a plain function pointer, so the lambdas passed in cannot capture anything; they work
// through static managers and do not depend on this component still existing.
void MultiplayerComponent::ShowPopUp(const std::string& text, void (*onOk)()) {
    ArenaReport::NotePopUp(text);
    PopUpManager::ShowPopUpOk(onOk, text, true);
}
