#pragma once

namespace engine {

// What the main loop needs from the device: events, presentation and a clock.
// The headless platform has no window and runs frames as fast as possible.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    // Handles pending device events; false when the player asked to quit.
    virtual bool pollEvents() = 0;
    // Shows the finished frame.
    virtual void present() = 0;
    // Seconds since some fixed point, for frame timing.
    virtual double now() = 0;
    // Fixed-step frames (headless, replays) instead of measured ones.
    virtual bool fixedFrames() const = 0;
};

}  // namespace engine
