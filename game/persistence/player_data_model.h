#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/persistence/enum_player_details.h"
#include "game/persistence/nrbf/object_graph.h"

// One key and its text in the player's progress record.
struct PlayerDataDetailsModel {
    ::EnumPlayerDetails EnumPlayerDetails{};
    std::string Value;
    // Members of this record in the save file that the game does not know, written back unchanged.
    nrbf::CarriedMembers carried{};

    friend bool operator==(const PlayerDataDetailsModel&, const PlayerDataDetailsModel&) = default;
};

// How the stored list of entries was laid out, so that a rewrite keeps it as the game's
// runtime list would: its capacity and change count grow with appended entries.
struct PlayerDataListLayout {
    int32_t capacity = 0;  // length of the stored item array
    int32_t version = 0;   // the list's change count as stored
    int32_t size = 0;      // entries when read
    nrbf::CarriedMembers carried{};

    friend bool operator==(const PlayerDataListLayout&, const PlayerDataListLayout&) = default;
};

// The player's whole progress record: the entries in the order they were first created.
struct PlayerDataModel {
    std::vector<PlayerDataDetailsModel> PlayerDataDetails;
    nrbf::CarriedMembers carried{};
    PlayerDataListLayout storedList{};

    friend bool operator==(const PlayerDataModel&, const PlayerDataModel&) = default;
};
