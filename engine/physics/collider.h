#pragma once
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RigidBody2D;

// A shape attached to the rigid body on its entity or nearest ancestor; without one
// it gets a static body of its own. Enabled colliders take part in contacts.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;

    void read(FieldReader& reader) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void setTrigger(bool trigger);
    // Rebuilds the fixtures (after changing the shape, layer or placement).
    void rebuild();
    RigidBody2D* attachedBody() const;
    bool hasFixtures() const { return !fixtures_.empty(); }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    // Called when the body the fixtures live on goes away.
    void forgetFixtures() {
        fixtures_.clear();
        ownBody_ = nullptr;
        hostBody_ = nullptr;
    }

protected:
    struct Placement {
        b2Vec2 center;
        float angle;
        Vec2 scale;
        bool mirrored;
        b2Vec2 map(Vec2 localPoint) const;  // collider-local point to body-local
        Vec2 entityPosition;
        float entityRotation;
        Vec2 bodyPosition;
        float bodyRotation;
    };
    virtual void createShapes(b2Body* body, const Placement& placement, const b2FixtureDef& base) = 0;
    b2Fixture* addFixture(b2Body* body, const b2FixtureDef& base, const b2Shape& shape);

private:
    void createFixtures();
    void destroyFixtures();
    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;
    b2Body* hostBody_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1.0f, 1.0f};
    void read(FieldReader& reader) override;

protected:
    void createShapes(b2Body* body, const Placement& placement, const b2FixtureDef& base) override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    void read(FieldReader& reader) override;

protected:
    void createShapes(b2Body* body, const Placement& placement, const b2FixtureDef& base) override;
};

// A line of edges (terrain outlines, one-way ledges). A loop closes the outline.
class ChainCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;
    bool loop = false;
    void read(FieldReader& reader) override;

protected:
    void createShapes(b2Body* body, const Placement& placement, const b2FixtureDef& base) override;
};

}  // namespace engine
