#pragma once
#include <cstdint>
#include <optional>

// The keys of the player's progress record. The numbers are stored in the save file and in the
// cloud copy, so they never change.
enum class EnumPlayerDetails : int32_t {
    PlayerId = 0,
    LivesCount = 1,
    ArmoryWeapon = 2,
    ArmoryGrenade = 3,
    Gold = 4,
    World = 5,
    Stage = 6,
    StageStar = 7,
    DailyFacebookShareTime = 8,
    DailyWatchAdTime = 9,
    HasRateGame = 10,
    ArmoryHead = 11,
    ArmoryBody = 12,
    ArmoryArms = 13,
    ArmoryFeet = 14,
    AppVersion = 15,
    IsTutorial = 16,
    TotalEnemyKills = 17,
    TotalRescues = 18,
    CurrentEnemyKills = 19,
    CurrentRescues = 20,
    PlayerName = 21,
    DailyLeaderboardKillsRewardTime = 22,
    DailyLeaderboardRescuesRewardTime = 23,
    DailyLeaderboardCoinsRewardTime = 24,
    PlusHealth = 25,
    PlusDamage = 26,
    PlusLife = 27,
    CreditedPurchaseIds = 28,
};

inline constexpr int32_t EnumPlayerDetailsCount = 29;

// The member name ("Gold"); an empty text for a number outside the enumeration.
const char* ToString(EnumPlayerDetails key);

// The key with this stored number, or nothing when the number is not a key.
std::optional<EnumPlayerDetails> EnumPlayerDetailsFromInt(int32_t value);
