#pragma once
#include <cstddef>

namespace engine {

// Memory for routine frames, kept for reuse by size: a routine started in play (a bullet's
// lifetime, an enemy's patrol leg) takes the block a finished one of its size gave back, so
// starting one allocates nothing once the game has warmed up. Blocks are never handed back to the heap.
namespace RoutineFramePool {
void* take(std::size_t size);
void give(void* block, std::size_t size) noexcept;
}  // namespace RoutineFramePool

}  // namespace engine
