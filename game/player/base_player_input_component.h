#pragma once
#include <string>

#include "engine/core/component.h"

// Anything the command bus can steer: the foot soldier, the vehicles, the arena character.
class BasePlayerInputComponent : public engine::Component {
public:
    virtual void MoveLeftDown() = 0;
    virtual void MoveLeftUp() = 0;
    virtual void MoveRightDown() = 0;
    virtual void MoveRightUp() = 0;
    virtual void JumpDown() = 0;
    virtual void JumpUp() = 0;
    virtual void FireDown() = 0;
    virtual void FireUp() = 0;
    virtual void Grenade() = 0;
    virtual std::string GetId() = 0;
};
