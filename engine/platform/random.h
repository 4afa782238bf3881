#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The game's one seeded random source (--seed). Uniform draws are computed from
// the raw generator bits, so a seed gives the same sequence on every platform.
class Random {
public:
    static void seed(std::uint64_t seed);
    static std::uint64_t currentSeed();
    // [0, 1)
    static float value();
    // [minInclusive, maxInclusive]
    static float range(float minInclusive, float maxInclusive);
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    static std::mt19937_64& generator();
};

}  // namespace engine
