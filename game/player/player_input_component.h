#pragma once
#include "engine/core/component.h"

// The stage's control overlay calls these; each sends its own command text on the bus.
class PlayerInputComponent : public engine::Component {
public:
    void MoveLeftDown();
    void MoveLeftUp();
    void MoveRightDown();
    void MoveRightUp();
    void JumpDown();
    void JumpUp();
    void FireDown();
    void FireUp();
    void Grenade();

    // Sends any command text (device bindings and replays use it).
    static void Send(const char* command);
};
