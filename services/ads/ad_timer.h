#pragma once
#include <chrono>
#include <functional>

namespace services {

/// When the advert network's delayed work runs: the network's load answers come from here,
/// on whatever thread the timer runs them. The game runs them on its own clock.
class IAdTimer {
public:
    virtual ~IAdTimer() = default;
    /// Any thread. Runs `work` once `delay` has passed.
    virtual void After(std::chrono::milliseconds delay, std::function<void()> work) = 0;
};

}  // namespace services
