/*
 * Translates between the stored key numbers, the enumeration and the member names, with a range
 * check in both directions.
 */
#include "game/persistence/enum_player_details.h"

namespace {
// Indexed by the key's number, so the order here has to follow the enumeration. A name too few
// would still compile and leave a null pointer in the last slot.
constexpr const char* kNames[EnumPlayerDetailsCount] = {
    "PlayerId",
    "LivesCount",
    "ArmoryWeapon",
    "ArmoryGrenade",
    "Gold",
    "World",
    "Stage",
    "StageStar",
    "DailyFacebookShareTime",
    "DailyWatchAdTime",
    "HasRateGame",
    "ArmoryHead",
    "ArmoryBody",
    "ArmoryArms",
    "ArmoryFeet",
    "AppVersion",
    "IsTutorial",
    "TotalEnemyKills",
    "TotalRescues",
    "CurrentEnemyKills",
    "CurrentRescues",
    "PlayerName",
    "DailyLeaderboardKillsRewardTime",
    "DailyLeaderboardRescuesRewardTime",
    "DailyLeaderboardCoinsRewardTime",
    "PlusHealth",
    "PlusDamage",
    "PlusLife",
    "CreditedPurchaseIds",
};
}  // namespace

const char* ToString(EnumPlayerDetails key) {
    auto index = static_cast<int32_t>(key);
    if (index < 0 || index >= EnumPlayerDetailsCount) return "";
    return kNames[index];
}

std::optional<EnumPlayerDetails> EnumPlayerDetailsFromInt(int32_t value) {
    // The check comes before the cast because the enumeration can hold numbers that are not keys.
    if (value < 0 || value >= EnumPlayerDetailsCount) return std::nullopt;
    return static_cast<EnumPlayerDetails>(value);
}
