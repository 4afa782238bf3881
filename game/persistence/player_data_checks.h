#pragma once
#include <string>

#include "game/persistence/enum_player_details.h"
#include "game/persistence/player_data_model.h"

// What the player data store accepts from outside the running game: a cloud copy, an imported
// file and the save file read at start-up all pass the same checks.

// How a key's text is to be read.
enum class PlayerDataValueKind { Text, Integer, Boolean, Time, WeaponList, GrenadeList, HeadList, BodyList, ArmsList,
                                 FeetList, StageStarList };
PlayerDataValueKind PlayerDataValueKindOf(EnumPlayerDetails key);

// "Gold", or "key 40" for a number outside the enumeration.
std::string PlayerDataKeyName(EnumPlayerDetails key);

// Throws std::invalid_argument when `value` is not of the key's kind. Free text and times pass
// (a time that does not parse is handled where it is read), as do keys outside the enumeration.
void CheckPlayerDataValue(EnumPlayerDetails key, const std::string& value);

// Throws std::invalid_argument, naming the entry, when a key of the enumeration appears twice or
// an entry fails CheckPlayerDataValue.
void CheckPlayerDataRecord(const PlayerDataModel& record);
