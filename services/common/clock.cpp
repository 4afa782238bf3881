/*
 * Supplies the time in whole seconds, either from the system or from a value moved by hand under a
 * mutex, and formats it as UTC text.
 */
#include "services/common/clock.h"

#include <ctime>
#include <string>

namespace services {

TimePoint SystemClock::Now() const {
    // floor rounds down, so 14:07:09.9 reads as 14:07:09.
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) + _offset;
}

TimePoint ManualClock::Now() const {
    std::lock_guard lock(_mutex);
    return _now;
}

void ManualClock::Advance(std::chrono::seconds by) {
    std::lock_guard lock(_mutex);
    _now += by;
}

void ManualClock::Set(TimePoint now) {
    std::lock_guard lock(_mutex);
    _now = now;
}

std::string FormatUtc(TimePoint time) {
    const std::time_t seconds = static_cast<std::time_t>(ToUnixSeconds(time));
    std::tm utc{};
    // Fills the caller's own struct, unlike gmtime, whose shared buffer other threads could
    // overwrite.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace services
