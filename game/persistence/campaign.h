#pragma once
#include <cstdint>

// The campaign's size and the ranges of what the player owns in it: three worlds of five
// stages; a weapon or grenade is upgraded over five levels; a stage is won with up to three
// stars.
inline constexpr int32_t CampaignWorlds = 3;
inline constexpr int32_t CampaignStagesPerWorld = 5;
inline constexpr int32_t ArmoryLevels = 5;
inline constexpr int32_t StageStarsMax = 3;
