#pragma once
#include "engine/core/component.h"

// The arena's demo driver (--autoplay in the arena): plays this device's character through the
// command bus with a fixed pattern, so two headless games make a match to watch or measure. It
// runs right for 1.5 s, then left for 1.5 s, and jumps every 2.25 s. It does not shoot: shots are
// seen only on the device that makes them.
class ArenaAutopilotComponent : public engine::Component {
public:
    static constexpr double LegSeconds = 1.5;
    static constexpr double JumpEverySeconds = 2.25;

    void onUpdate() override;
    void onDisable() override;

private:
    double _time = 0.0;
    int _leg = -1;
    int _jumps = 0;
};
