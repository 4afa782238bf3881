#pragma once
#include <cstdint>

// The top-level state of the game.
enum class EnumGameState : int32_t { MainMenu = 0, Playing = 1, GameOver = 2, Multiplayer = 3 };
