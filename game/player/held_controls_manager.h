#pragma once
#include <cstdint>
#include <string>

// The controls that hold a command down (keys, gamepad buttons and stick, on-screen buttons)
// send only its changes. A death lets go of everything the soldier held, so when he is back a
// direction or the fire control still held down must press again, or it would do nothing
// until it is let go and pressed anew. The soldier asks for that here; each control compares
// the count with the one it saw last before it sends. Jump is not pressed again: a held jump
// would launch the soldier the moment he is back.
class HeldControlsManager {
public:
    static void PressHeldAgain();
    static std::uint64_t PressAgainCount();
    // Whether a control whose press sends `command` presses again.
    static bool PressesAgain(const std::string& command);
};
