#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Callbacks handed to the main thread: any thread posts, the main thread runs them in the
/// order they were posted when it drains. The runtime owns one and drains it once per frame,
/// after the scene loads advance and the frame-begin listeners (input) have run, before
/// starts, physics steps and updates (see Runtime::stepFrame).
class Inbox {
public:
    /// Any thread. Queues `callback` for the next drain; an empty callback is ignored.
    void post(std::function<void()> callback);

    /// Main thread. Runs the callbacks posted before this call, each inside the error
    /// boundary (a throwing one is logged and the rest still run). Callbacks posted while
    /// draining wait for the next drain. An empty inbox costs a lock and no allocation.
    /// Returns how many ran; a drain started from inside a callback runs nothing.
    std::size_t drain();

    /// Any thread. Callbacks waiting for the next drain.
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    // Swapped with posted_ on each drain, so both keep their capacity between frames.
    std::vector<std::function<void()>> running_;
    bool draining_ = false;
};

}  // namespace engine
