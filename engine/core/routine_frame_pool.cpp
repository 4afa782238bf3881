#include "engine/core/routine_frame_pool.h"

#include <mutex>
#include <new>
#include <utility>

namespace engine {
namespace {
constexpr std::size_t kStep = 64;
constexpr std::size_t kLargestPooled = 4096;  // larger frames come and go with the heap
constexpr std::size_t kClasses = kLargestPooled / kStep;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;  // routines are made on the main thread; the lock is for any other
    FreeBlock* free[kClasses] = {};
};

// Never destroyed: frames may be given back while statics are torn down.
Pool& pool() {
    static Pool* shared = new Pool;
    return *shared;
}

std::size_t classOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }
}  // namespace

void* RoutineFramePool::take(std::size_t size) {
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    const std::size_t c = classOf(size);
    {
        Pool& p = pool();
        std::lock_guard<std::mutex> guard(p.lock);
        if (FreeBlock* head = p.free[c]) {
            p.free[c] = head->next;
            head->~FreeBlock();
            return head;
        }
    }
    return ::operator new((c + 1) * kStep);
}

void RoutineFramePool::give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    Pool& p = pool();
    std::lock_guard<std::mutex> guard(p.lock);
    FreeBlock*& head = p.free[classOf(size)];
    head = new (block) FreeBlock{head};
}

}  // namespace engine
