#pragma once

namespace engine {

// Holds a windowed game to a steady frame rate whatever the display claims: after each
// presented frame it says how long to wait before the next one starts. Frames are scheduled
// on a fixed grid (so waits that end a little late do not add up to a slower rate); a frame
// that ran past its slot by more than a whole frame starts a new grid instead of rushing to
// catch up. Times are in seconds from any fixed point (a real clock, or a fake one in tests).
class FramePacer {
public:
    explicit FramePacer(double framesPerSecond = 60.0) : period_(1.0 / framesPerSecond) {}

    // Called once a frame has been presented, at `now`; returns the seconds to wait before the
    // next frame starts (0: start it at once).
    double waitAfterFrame(double now) {
        // next_ is when the frame just presented was due to start; the next is due a period on.
        if (!started_ || now > next_ + 2.0 * period_) {
            started_ = true;  // the first frame, or one more than a frame past its slot: a new grid
            next_ = now + period_;
        } else {
            next_ += period_;
        }
        return next_ > now ? next_ - now : 0.0;
    }
    double period() const { return period_; }

private:
    double period_;
    double next_ = 0.0;
    bool started_ = false;
};

}  // namespace engine
