#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "services/relay/relay_client.h"

// What a relay client reported, collected from its network thread. Tests wait for an event
// with a deadline: loopback answers in a millisecond, the deadline only bounds a failure.
class ClientEvents {
public:
    static constexpr std::chrono::seconds Deadline{3};

    services::RelayClient::EventSink Sink() {
        return [this](services::RelayClientEvent event) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                events_.push_back(std::move(event));
            }
            changed_.notify_all();
        };
    }

    // The first event (dropping those before it) that `match` takes, or nothing at the deadline.
    std::optional<services::RelayClientEvent> WaitFor(const std::function<bool(const services::RelayClientEvent&)>& match) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto until = std::chrono::steady_clock::now() + Deadline;
        while (true) {
            while (!events_.empty()) {
                services::RelayClientEvent event = std::move(events_.front());
                events_.pop_front();
                if (match(event)) return event;
            }
            if (changed_.wait_until(lock, until) == std::cv_status::timeout && events_.empty()) return std::nullopt;
        }
    }

    std::optional<services::RelayClientEvent> WaitForMessage(services::RelayKind kind) {
        return WaitFor([kind](const services::RelayClientEvent& e) {
            return e.type == services::RelayClientEvent::Type::Message && e.message.kind == kind;
        });
    }
    std::optional<services::RelayClientEvent> WaitForType(services::RelayClientEvent::Type type) {
        return WaitFor([type](const services::RelayClientEvent& e) { return e.type == type; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<services::RelayClientEvent> events_;
};
