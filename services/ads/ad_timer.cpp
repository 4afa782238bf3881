/*
 * Runs delayed work on one thread of its own, sleeping until the earliest due time or until new
 * work or a stop wakes it. Work still waiting when the timer is destroyed is dropped.
 */
#include "services/ads/ad_timer.h"

namespace services {

ThreadAdTimer::ThreadAdTimer() : _thread([this] { Run(); }) {}

ThreadAdTimer::~ThreadAdTimer() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void ThreadAdTimer::After(std::chrono::milliseconds delay, std::function<void()> work) {
    if (!work) return;
    {
        std::lock_guard lock(_mutex);
        _due.emplace(std::chrono::steady_clock::now() + delay, std::move(work));
    }
    _wake.notify_all();
}

void ThreadAdTimer::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_due.empty()) {
            _wake.wait(lock);
            continue;
        }
        const auto next = _due.begin()->first;
        if (std::chrono::steady_clock::now() < next) {
            _wake.wait_until(lock, next);
            continue;
        }
        // The work is taken out of the queue before the lock is released, since After may change
        // the queue while it runs. Running it unlocked also lets the work call After itself.
        std::function<void()> work = std::move(_due.begin()->second);
        _due.erase(_due.begin());
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace services
