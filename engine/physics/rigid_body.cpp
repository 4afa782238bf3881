/*
 * Gives an entity a Box2D body, built from the component's fields when first needed and kept until
 * the component is destroyed. Calls that move or push the body create it on demand, while getters
 * fall back to zero or false without one. The setters for body type, gravity and sleeping store
 * the field first, so a body made later starts with the same values. Disabling only takes the body
 * out of the simulation. Angles are degrees on this side and radians in Box2D.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/field_reader.h"
#include "engine/time/time.h"

namespace engine {
namespace {
b2BodyType toBox2D(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}
}  // namespace

void RigidBody2D::read(FieldReader& r) {
    r.enumField("bodyType", bodyType,
                {{"static", BodyType::Static}, {"kinematic", BodyType::Kinematic}, {"dynamic", BodyType::Dynamic}});
    r.field("gravityScale", gravityScale);
    r.field("fixedRotation", fixedRotation);
    r.field("linearDamping", linearDamping);
    r.field("continuous", continuous);
    r.field("sleepingAllowed", sleepingAllowed);
}

// Returns null when there is no Runtime, and so no world to create a body in; callers have to
// check.
b2Body* RigidBody2D::ensureBody() {
    if (body_) return body_;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return nullptr;
    const Vec2 p = entity().position();
    b2BodyDef def;
    def.type = toBox2D(bodyType);
    def.position = {p.x, p.y};
    def.angle = entity().rotation() * kDegToRad;
    def.gravityScale = gravityScale;
    def.fixedRotation = fixedRotation;
    def.linearDamping = linearDamping;
    def.bullet = continuous;
    def.allowSleep = sleepingAllowed;
    // A body can be requested before the component is enabled. It then stays out of the simulation
    // until onEnable().
    def.enabled = isActiveAndEnabled();
    def.userData.pointer = PhysicsWorld::packId(objectId());
    body_ = rt->physics().world().CreateBody(&def);
    rt->physics().trackBody(body_, entity(), true);
    return body_;
}

void RigidBody2D::onEnable() {
    b2Body* b = ensureBody();
    if (!b) return;
    // While disabled, the body was skipped by the sync before each step, so the entity may have
    // moved away. Placing the body before enabling it keeps it from colliding at its old position.
    Runtime::current().physics().resyncBody(b);
    b->SetEnabled(true);
    b->SetAwake(true);
}

void RigidBody2D::onDisable() {
    if (body_) body_->SetEnabled(false);
}

void RigidBody2D::onDestroy() { releaseBody(); }

void RigidBody2D::releaseBody() {
    if (!body_) return;
    Runtime* rt = Runtime::currentOrNull();
    // DestroyBody() frees the fixtures as well, so colliders must drop their pointers to them
    // first. For the same reason the body is untracked before it is destroyed.
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        if (Collider2D* c = PhysicsWorld::colliderOf(f)) c->forgetFixtures();
    }
    // Without a Runtime there is no world to reach, so only the pointer is dropped.
    if (rt) {
        rt->physics().untrackBody(body_);
        rt->physics().world().DestroyBody(body_);
    }
    body_ = nullptr;
}

Vec2 RigidBody2D::velocity() const {
    if (!body_) return {};
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::setVelocity(Vec2 v) {
    if (b2Body* b = ensureBody()) {
        b->SetLinearVelocity({v.x, v.y});
        // Box2D wakes a body by itself only for a nonzero velocity; this covers zero as well.
        b->SetAwake(true);
    }
}

float RigidBody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.0f; }

void RigidBody2D::setAngularVelocity(float dps) {
    if (b2Body* b = ensureBody()) b->SetAngularVelocity(dps * kDegToRad);
}

void RigidBody2D::addForce(Vec2 f) {
    if (b2Body* b = ensureBody()) b->ApplyForceToCenter({f.x, f.y}, true);
}

void RigidBody2D::addImpulse(Vec2 i) {
    if (b2Body* b = ensureBody()) b->ApplyLinearImpulseToCenter({i.x, i.y}, true);
}

void RigidBody2D::movePosition(Vec2 target) {
    b2Body* b = ensureBody();
    if (!b) return;
    if (b->GetType() == b2_kinematicBody) {
        const b2Vec2 p = b->GetPosition();
        const float dt = Time::kFixedDeltaTime;
        // Picks the speed that covers the gap in one fixed step: 0.5 units with a step of 0.02
        // gives 25 units per second. The body arrives exactly only if the world is stepped by that
        // same time.
        b->SetLinearVelocity({(target.x - p.x) / dt, (target.y - p.y) / dt});
    } else {
        // The entity has to move first, because resyncBody() copies its placement to the body.
        entity().setPosition(target);
        Runtime::current().physics().resyncBody(b);
    }
}

void RigidBody2D::setBodyType(BodyType type) {
    bodyType = type;
    if (body_) body_->SetType(toBox2D(type));
}

void RigidBody2D::setGravityScale(float scale) {
    gravityScale = scale;
    if (body_) body_->SetGravityScale(scale);
}

void RigidBody2D::setSleepingAllowed(bool allowed) {
    sleepingAllowed = allowed;
    if (body_) body_->SetSleepingAllowed(allowed);
}

bool RigidBody2D::isAwake() const { return body_ && body_->IsAwake(); }

float RigidBody2D::mass() const { return body_ ? body_->GetMass() : 0.0f; }

}  // namespace engine
