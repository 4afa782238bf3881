#pragma once
#include <string>

#include "engine/core/component.h"
#include "game/arena/i_multiplayer_component.h"
#include "game/arena/multiplayer_service.h"
#include "game/arena/multiplayer_service_manager.h"

// Where the lobby is, as the connection component sees it.
enum class EnumLobbyState { Idle, Connecting, Joining, Creating, InRoom };

// The arena's connection to the multiplayer service: a persistent single instance that takes the
// arena button's connect, joins a random room or creates "default", and answers the service's
// connection and room callbacks. Each request is an online request of the flow "Arena": the busy
// indicator shows while it waits, and its answer reaches this component on the main thread.
//
// - Already connected (back from an earlier arena), the button goes straight to joining.
// - When creating "default" fails because the name exists (another device made it a moment
//   earlier), the random join is tried once more before the failure is shown.
// - A failure to create shows the service's message; its OK opens the menu's settings tab.
// - A loss of connection in the lobby or the arena shows the cause's name; its OK loads the menu.
//   One anywhere else (the menu after an arena) is only logged.
class MultiplayerComponent : public engine::Component, public IMultiplayerComponent, public IMultiplayerCallbacks {
public:
    static constexpr const char* Flow = "Arena";

    static MultiplayerComponent* Instance();

    void onCreate() override;
    void onDestroy() override;

    void Connect() override;
    void OnDisconnected(const std::string& cause) override;
    void OnLeftRoom() override;

    EnumLobbyState State() const { return _state; }

private:
    void JoinRoom();
    void JoinRandomRoom();
    void CreateRoom();
    void OnJoinAnswer(const RoomAnswerModel& answer);
    void OnCreateAnswer(const RoomAnswerModel& answer);
    void OnRequestFailed(const std::string& cause);
    void ShowPopUp(const std::string& text, void (*onOk)());

    EnumLobbyState _state = EnumLobbyState::Idle;
    bool _joinRetried = false;
};
