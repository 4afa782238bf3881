#pragma once
#include <string>

// Rows of the balance database. Field names are the column names: the loader
// fills each field from the result column of the same name.

// "Armory": one item kind. Name is the item's enumeration member, spelled exactly.
struct ArmoryModel {
    int Id = 0;
    std::string Name;
};

// Row shape shared by "ArmoryCost", "ArmoryDamage" and "ArmoryAmmo".
struct BaseArmoryLevelModel {
    int Id = 0;
    int ArmoryId = 0;
    int Level1 = 0;
    int Level2 = 0;
    int Level3 = 0;
    int Level4 = 0;
    int Level5 = 0;
};

struct ArmoryCostModel : BaseArmoryLevelModel {};
struct ArmoryDamageModel : BaseArmoryLevelModel {};
struct ArmoryAmmoModel : BaseArmoryLevelModel {};

// "WorldLevelReward": WorldLevel is the world's digits followed by the stage's (23).
struct LevelRewardModel {
    int Id = 0;
    int WorldLevel = 0;
    int GoldPerStar = 0;
    int EnemyCount = 0;
    int PrisonerCount = 0;
};

// "LeaderboardReward": gold for a board position counted from 1.
struct LeaderboardRewardModel {
    int Id = 0;
    int Rank = 0;
    int Reward = 0;
};

// "Powerup": Type is the power-up kind's value (0 health, 1 damage, 2 life).
struct PowerUpModel {
    int Id = 0;
    std::string Name;
    std::string Description;
    int Type = 0;
    int Value = 0;
    int Cost = 0;
};
