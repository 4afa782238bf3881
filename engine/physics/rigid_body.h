#pragma once
#include <box2d/box2d.h>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

// A Box2D body following its entity. Colliders on the entity and its children attach to it.
class RigidBody2D : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    float linearDamping = 0.0f;
    bool continuous = false;  // fast bodies (bullets) use continuous collision
    bool sleepingAllowed = true;  // a body at rest stops being simulated until something wakes it

    void read(FieldReader& reader) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    void addForce(Vec2 force);
    void addImpulse(Vec2 impulse);
    // Kinematic bodies move there over the next step; others are placed there at once.
    void movePosition(Vec2 position);
    void setBodyType(BodyType type);
    void setGravityScale(float scale);
    // false also wakes the body if it sleeps now.
    void setSleepingAllowed(bool allowed);
    bool isAwake() const;
    float mass() const;

    b2Body* body() { return ensureBody(); }
    b2Body* ensureBody();

private:
    void releaseBody();
    b2Body* body_ = nullptr;
};

}  // namespace engine
