#pragma once
#include <cstdint>
#include <string>

#include "game/persistence/campaign.h"
#include "game/persistence/enum_player_details.h"
#include "game/persistence/player_data_model.h"

// What the player data store accepts from outside the running game: a cloud copy, an imported
// file and the save file read at start-up all pass the same checks.


// How a key's text is to be read.
enum class PlayerDataValueKind { Text, Integer, Boolean, Time, WeaponList, GrenadeList, HeadList, BodyList, ArmsList,
                                 FeetList, StageStarList, CreditedPurchaseList };
PlayerDataValueKind PlayerDataValueKindOf(EnumPlayerDetails key);

// "Gold", or "key 40" for a number outside the enumeration.
std::string PlayerDataKeyName(EnumPlayerDetails key);

// Throws std::invalid_argument when `value` is not of the key's kind or not one the game can
// use: counts (lives, gold, kills, rescues, power-up stocks) of 0 or more, World and Stage of the
// campaign, weapon and grenade levels 1 to 5, star entries of a campaign stage with 0 to 3 stars.
// Free text and times pass (a time that does not parse is handled where it is read), as do keys
// outside the enumeration.
void CheckPlayerDataValue(EnumPlayerDetails key, const std::string& value);

// Throws std::invalid_argument, naming the entry, when a key of the enumeration appears twice or
// an entry fails CheckPlayerDataValue.
void CheckPlayerDataRecord(const PlayerDataModel& record);
