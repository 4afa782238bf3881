#include "engine/core/routine_frame_pool.h"

#include <gtest/gtest.h>

#include <cstring>

using engine::RoutineFramePool::give;
using engine::RoutineFramePool::take;

namespace {

struct SizeCase {
    std::size_t given;
    std::size_t asked;
    bool reused;  // the block given back comes out again
};

TEST(RoutineFramePool, AFrameOfTheSameSizeClassTakesTheBlockGivenBack) {
    const SizeCase cases[] = {
        {200, 200, true},   // the same size
        {200, 250, true},   // the same 64-byte class (193 to 256 bytes)
        {200, 300, false},  // a larger class
        {200, 150, false},  // a smaller class
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.given) + " then " + std::to_string(c.asked));
        void* first = take(c.given);
        std::memset(first, 0xab, c.given);
        give(first, c.given);
        void* second = take(c.asked);
        std::memset(second, 0xcd, c.asked);  // the whole block is usable
        EXPECT_EQ(second == first, c.reused);
        give(second, c.asked);
    }
}

TEST(RoutineFramePool, FramesBeyondThePooledSizesComeFromTheHeap) {
    void* large = take(8000);
    std::memset(large, 0xab, 8000);
    give(large, 8000);
}

TEST(RoutineFramePool, BlocksTakenTogetherAreDistinct) {
    void* a = take(100);
    void* b = take(100);
    EXPECT_NE(a, b);
    give(a, 100);
    give(b, 100);
    void* again = take(100);
    EXPECT_TRUE(again == a || again == b);
    give(again, 100);
}

}  // namespace
