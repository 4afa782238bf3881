#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "services/ads/ad_format.h"

namespace services {

/// One advert on screen and the rules of watching it: a countdown; a rewarded advert can be
/// skipped while it counts (closing it without a reward) and raises its reward when the
/// countdown ends; once it has ended the advert can be closed. Whoever shows it (the game's
/// full-screen overlay) advances the countdown and passes on the viewer's choices.
class AdViewing {
public:
    struct Events {
        std::function<void(int amount)> onReward;
        std::function<void()> onClosed;
    };

    AdViewing(AdFormat format, std::string unitId, double seconds, int rewardAmount, Events events);

    AdFormat Format() const { return _format; }
    const std::string& UnitId() const { return _unitId; }
    double Length() const { return _length; }
    double SecondsLeft() const;
    bool CanSkip() const;
    bool CanClose() const;
    bool IsClosed() const;

    /// Counts `seconds` down; at 0 (also at once for an advert of no length) a rewarded advert
    /// raises its reward, once.
    void Advance(double seconds);
    /// A rewarded advert while it counts: closed without a reward. Otherwise nothing.
    void Skip();
    /// Once the countdown is over: closed. Otherwise nothing.
    void Close();

private:
    void Finish();

    const AdFormat _format;
    const std::string _unitId;
    const double _length;
    const int _rewardAmount;
    Events _events;
    mutable std::mutex _mutex;
    double _left;
    bool _ended = false;  // the countdown is over (and a reward raised)
    bool _closed = false;
};

}  // namespace services
