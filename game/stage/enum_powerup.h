#pragma once
#include <cstdint>

// The power-up kinds; the value is the Type column of the Powerup table.
enum class EnumPowerup : int32_t { PlusHealth = 0, PlusDamage = 1, PlusLife = 2 };
