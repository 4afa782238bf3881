#pragma once
#include <functional>

#include "engine/core/object.h"
#include "game/arena/i_multiplayer_component.h"

// The arena lobby as the menu reaches it: the connection component's slot, and how the lobby
// opens the menu's settings tab after a room could not be made.
class MultiplayerManager {
public:
    static constexpr const char* RoomName = "default";
    static constexpr int MaxPlayers = 2;

    // The slot is weak: with no live component the arena button only logs.
    static void SetMultiplayerComponent(engine::Ref<IMultiplayerComponent> component);
    static void Connect();

    // The menu registers how its settings tab is shown; until then ShowSettings loads the menu.
    static void SetShowSettingsStep(std::function<void()> step);
    static void ShowSettings();

    static void ResetForTests();
};
