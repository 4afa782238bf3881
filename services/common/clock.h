#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace services {

using TimePoint = std::chrono::sys_seconds;

/// What a service reads the time from. Servers take one, so tests can move time without waiting.
class IClock {
public:
    virtual ~IClock() = default;
    /// The current UTC time, to the second. Any thread.
    virtual TimePoint Now() const = 0;
};

/// The system's UTC time, moved by a fixed offset (zero unless set).
class SystemClock : public IClock {
public:
    explicit SystemClock(std::chrono::seconds offset = std::chrono::seconds(0)) : _offset(offset) {}
    TimePoint Now() const override;

private:
    std::chrono::seconds _offset;
};

/// A clock that stands still until told to move (tests, benchmarks).
class ManualClock : public IClock {
public:
    explicit ManualClock(TimePoint start) : _now(start) {}
    TimePoint Now() const override;
    void Advance(std::chrono::seconds by);
    void Set(TimePoint now);

private:
    mutable std::mutex _mutex;
    TimePoint _now;
};

/// Seconds since 1970-01-01 UTC, as storages keep times.
inline std::int64_t ToUnixSeconds(TimePoint time) { return time.time_since_epoch().count(); }
inline TimePoint FromUnixSeconds(std::int64_t seconds) { return TimePoint(std::chrono::seconds(seconds)); }

/// "2024-03-05T14:07:09Z".
std::string FormatUtc(TimePoint time);

}  // namespace services
