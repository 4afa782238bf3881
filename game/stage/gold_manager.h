#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/persistence/enum_player_details.h"

#include "engine/core/object.h"
#include "game/persistence/player_data_manager.h"

// A gold display: told the balance after every change of gold.
class IGoldComponent {
public:
    virtual ~IGoldComponent() = default;
    virtual void UpdatePlayerGold(int value) = 0;
};

// The player's gold, kept under the Gold key of the player data. Every change of gold goes
// through here and is then told to each registered display, in the order they registered.
// The manager keeps no copy of the balance.
//
// A stored gold text that is not a whole number makes AddGold, GetGold and UpdatePlayerGold
// throw std::invalid_argument; AddGold then writes nothing.
class GoldManager {
public:
    // Adds the display unless it is already registered. Displays are held weakly: one that
    // has been destroyed is dropped from the list.
    static void AddGoldComponent(engine::Ref<IGoldComponent> goldComponent);
    static void RemoveGoldComponent(engine::Ref<IGoldComponent> goldComponent);

    // Adds `value` (negative spends) to the balance, saves it and tells every display, even
    // when `value` is 0. The sum stops at the int32 limits instead of wrapping. Nothing here
    // refuses a balance below zero: callers check CanAfford before spending.
    static void AddGold(int value);
    // A reward (a stage's award, a doubled award): AddGold of `value`, where a reward below 0
    // (a balance row gone wrong) adds nothing, so a reward never lowers the balance.
    static void AddReward(int value);

    // AddGold for a player action that changes other keys as well (the list an upgrade
    // raised): `alongside` is stored first and the new balance after it, in one write, so the
    // save never holds one without the other. False when that write failed (play goes on
    // with the change in memory).
    static bool AddGold(int value, PlayerDataBatch alongside);

    // A reward together with the values that record it was taken (a claim's date): one write of
    // the store, so the gold is never paid without its record nor the record kept without it.
    static void AddReward(int value, PlayerDataBatch record);
    static int GetGold();
    // True when the balance covers `price`.
    static bool CanAfford(int price);

    // Tells every live display the stored balance.
    static void UpdatePlayerGold();

    // The live displays, in registration order (tests and tools).
    static std::vector<IGoldComponent*> GetGoldComponents();
    static void ResetForTests();

private:
    static std::vector<engine::Ref<IGoldComponent>> _goldComponents;
};
