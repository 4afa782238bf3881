/*
 * Holds one shared 64-bit Mersenne Twister and the seed last given to it. Draws advance the same
 * generator, so their order decides the results, and code that uses generator() directly shifts
 * the later ones too.
 */
#include "engine/platform/random.h"

namespace engine {
namespace {
struct State {
    std::uint64_t seed = 1;
    std::mt19937_64 gen{1};
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Random::seed(std::uint64_t s) {
    state().seed = s;
    state().gen.seed(s);
}

std::uint64_t Random::currentSeed() { return state().seed; }

std::mt19937_64& Random::generator() { return state().gen; }

float Random::value() {
    // 24 random bits give every float in [0, 1) with equal spacing.
    return static_cast<float>(generator()() >> 40) / static_cast<float>(1u << 24);
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

int Random::range(int lo, int hi) {
    // An empty range takes no number, so it leaves the sequence where it was.
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return lo + static_cast<int>(generator()() % span);
}

}  // namespace engine
