#pragma once

// One advert on screen, as the advertising service shows it: a countdown (of real time),
// "Skip" while a rewarded advert counts, "Close" once it has ended.
class IAdvertViewing {
public:
    virtual ~IAdvertViewing() = default;
    virtual bool IsRewarded() const = 0;
    virtual double SecondsLeft() const = 0;
    virtual bool CanSkip() const = 0;
    virtual bool CanClose() const = 0;
    virtual bool IsClosed() const = 0;
    virtual void Advance(double seconds) = 0;
    virtual void Skip() = 0;
    virtual void Close() = 0;
};

// Who watches the adverts shown: a person, or (headless runs) a viewer that watches each one
// to the end and closes it, or skips it at once.
enum class EnumAdvertViewer { Person, WatchToTheEnd, SkipAtOnce };
