/*
 * Passes callbacks between threads through two vectors: post fills posted_ under the mutex, and
 * drain swaps the batch into running_ and runs it with the mutex free, so a callback can post
 * without deadlock.
 */
#include "engine/core/inbox.h"

#include <string>
#include <utility>

#include "engine/core/error_boundary.h"

namespace engine {

void Inbox::post(std::function<void()> callback) {
    if (!callback) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(callback));
}

std::size_t Inbox::drain() {
    // A callback calling drain would otherwise swap running_ while the loop below is still walking
    // it.
    if (draining_) return 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (posted_.empty()) return 0;
        running_.swap(posted_);
    }
    draining_ = true;
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        guarded("Callback", "the inbox (" + std::to_string(i + 1) + " of " + std::to_string(count) + ")", running_[i]);
    }
    // The callbacks (and what they hold) go here, on the main thread.
    running_.clear();
    draining_ = false;
    return count;
}

std::size_t Inbox::pending() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return posted_.size();
}

}  // namespace engine
