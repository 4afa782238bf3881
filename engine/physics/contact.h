#pragma once
#include "engine/core/math.h"

namespace engine {

class Entity;
class Collider2D;

// What a trigger or collision callback receives. Pointers are valid during the callback.
struct Contact2D {
    Entity* other = nullptr;
    Collider2D* otherCollider = nullptr;
    Collider2D* collider = nullptr;  // this entity's collider
    Vec2 normal;                     // from this collider towards the other (collisions only)
    Vec2 point;
    bool isTrigger = false;
};

}  // namespace engine
