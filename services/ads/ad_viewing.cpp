/*
 * Counts an advert down and reports its reward and its closing through the two callbacks. Both are
 * called with the mutex released, so they may query the viewing again.
 */
#include "services/ads/ad_viewing.h"

#include <algorithm>

namespace services {

const char* ToString(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

AdViewing::AdViewing(AdFormat format, std::string unitId, double seconds, int rewardAmount, Events events)
    : _format(format),
      _unitId(std::move(unitId)),
      _length(std::max(0.0, seconds)),
      _rewardAmount(rewardAmount),
      _events(std::move(events)),
      _left(_length) {}

double AdViewing::SecondsLeft() const {
    std::lock_guard lock(_mutex);
    return _left;
}

bool AdViewing::CanSkip() const {
    std::lock_guard lock(_mutex);
    return _format == AdFormat::Rewarded && !_closed && !_ended;
}

bool AdViewing::CanClose() const {
    std::lock_guard lock(_mutex);
    return !_closed && _ended;
}

bool AdViewing::IsClosed() const {
    std::lock_guard lock(_mutex);
    return _closed;
}

void AdViewing::Advance(double seconds) {
    bool ended = false;
    {
        std::lock_guard lock(_mutex);
        if (_closed || _ended) return;
        // Negative time counts as 0 and the rest stops at 0: from 5.0, advancing by 2 leaves 3.0,
        // by -1 still 3.0, and by 10 then gives 0 and ends the countdown.
        _left = std::max(0.0, _left - std::max(0.0, seconds));
        ended = _ended = _left <= 0.0;
    }
    if (ended && _format == AdFormat::Rewarded && _events.onReward) _events.onReward(_rewardAmount);
}

void AdViewing::Skip() {
    {
        std::lock_guard lock(_mutex);
        if (_format != AdFormat::Rewarded || _closed || _ended) return;
    }
    Finish();
}

void AdViewing::Close() {
    {
        std::lock_guard lock(_mutex);
        if (_closed || !_ended) return;
    }
    Finish();
}

void AdViewing::Finish() {
    {
        std::lock_guard lock(_mutex);
        // Skip and Close release the lock before calling here, so two calls may both arrive; this
        // second test lets onClosed run once.
        if (_closed) return;
        _closed = true;
    }
    if (_events.onClosed) _events.onClosed();
}

}  // namespace services
