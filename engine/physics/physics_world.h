#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider2D;
class Entity;
class Component;

struct RaycastHit {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

// The Box2D world and the bridge between its bodies and the entities.
// The world is only changed outside Box2D's callbacks: contacts are buffered during the
// step and handed to components after it.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();

    b2World& world() { return *world_; }
    void setGravity(Vec2 g);
    Vec2 gravity() const;

    void step(float dt);

    // Colliders whose shape overlaps the circle, on layers in `layerMask`, into `out` (cleared
    // first; a buffer the caller keeps costs no allocation once it has grown). Returns the count.
    std::size_t overlapCircle(Vec2 center, float radius, std::uint32_t layerMask, std::vector<Collider2D*>& out,
                              bool includeTriggers = true) const;
    // Whether any collider overlaps the circle; stops at the first.
    bool overlapsCircle(Vec2 center, float radius, std::uint32_t layerMask, bool includeTriggers = true) const;
    // The same as a new list (tools and tests).
    std::vector<Collider2D*> overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                           bool includeTriggers = true) const;
    // The nearest collider hit along the ray (triggers skipped unless asked).
    RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                       bool includeTriggers = false) const;

    // Bridge bookkeeping used by bodies and colliders.
    void trackBody(b2Body* body, Entity& entity, bool drivesEntity);
    void untrackBody(b2Body* body);
    void resyncBody(b2Body* body);
    void onFixtureBegin(b2Fixture* a, b2Fixture* b, b2Contact* contact);
    void onFixtureEnd(b2Fixture* a, b2Fixture* b);

    static std::uintptr_t packId(ObjectId id);
    static Collider2D* colliderOf(b2Fixture* fixture);

private:
    struct TrackedBody {
        b2Body* body;
        Ref<Entity> entity;
        bool drivesEntity;
        Vec2 lastPosition;
        float lastRotation;
        std::uint32_t lastVersion;  // the entity's transform version when the above were taken
        b2Vec2 lastBodyPosition;    // the body's placement the entity was last set from
        float lastBodyAngle;
    };
    static void note(TrackedBody& t, const Entity& e);
    struct PendingEvent {
        bool begin;
        ObjectId a, b;
        bool trigger;
        Vec2 normal, point;
    };
    struct TouchingPair {
        ObjectId a, b;
        bool trigger;
        int count;
        std::uint64_t sinceStep;
    };
    class Listener;

    void syncBeforeStep();
    void syncAfterStep();
    void dispatch();
    void deliver(ObjectId self, ObjectId other, bool trigger, int kind, Vec2 normal, Vec2 point);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<TrackedBody> bodies_;
    std::vector<PendingEvent> pending_;
    std::vector<PendingEvent> dispatching_;
    std::vector<TouchingPair> touching_;
    std::vector<Ref<Component>> deliveryTargets_;
    std::uint64_t stepIndex_ = 0;
};

}  // namespace engine
