#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// a + b, held at the int32 limits instead of wrapping. Counters and balances kept as int32
// texts in the player data go through this, so a huge addition cannot lose the value.
inline int32_t SaturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    const int64_t clampedB = std::clamp(b, 2 * low, 2 * high);
    return static_cast<int32_t>(std::clamp(static_cast<int64_t>(a) + clampedB, low, high));
}
