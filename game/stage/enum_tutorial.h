#pragma once
#include <cstdint>

// The tutorial's hints: the on-screen control to use in a zone of the tutorial stage, and the
// stage choice on the world map.
enum class EnumTutorial : int32_t { Run = 0, Jump = 1, Ladder = 2, Shoot = 3, WorldSelect = 4 };
