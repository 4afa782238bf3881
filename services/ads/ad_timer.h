#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace services {

/// When the advert network's delayed work runs. The network's answers come from here, on
/// whatever thread the timer runs them.
class IAdTimer {
public:
    virtual ~IAdTimer() = default;
    /// Any thread. Runs `work` once `delay` has passed.
    virtual void After(std::chrono::milliseconds delay, std::function<void()> work) = 0;
};

/// A timer on a thread of its own, on the steady clock. Work still waiting when it is
/// destroyed is dropped.
class ThreadAdTimer : public IAdTimer {
public:
    ThreadAdTimer();
    ~ThreadAdTimer() override;
    ThreadAdTimer(const ThreadAdTimer&) = delete;
    ThreadAdTimer& operator=(const ThreadAdTimer&) = delete;

    void After(std::chrono::milliseconds delay, std::function<void()> work) override;

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    // By due time, then by order of asking.
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> _due;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace services
