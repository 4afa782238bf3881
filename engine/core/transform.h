#pragma once
#include "engine/core/math.h"

namespace engine {

// Local placement relative to the parent. A negative x scale mirrors the children.
struct Transform {
    Vec2 position;
    float rotation = 0.0f;  // degrees, counter-clockwise
    Vec2 scale{1.0f, 1.0f};
};

}  // namespace engine
