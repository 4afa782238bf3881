/*
 * Builds Box2D fixtures for colliders when they are enabled and removes them when they are
 * disabled or destroyed. createFixtures picks the body to attach to, works out where the collider
 * lies on it, and passes that placement with a filled-in fixture definition to the subclass's
 * createShapes, which adds its shape through addFixture. Placement is computed only at that point,
 * so a change of shape, offset or scale needs rebuild to take effect.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_reader.h"

namespace engine {

// Example without rotation: local (1, 0) with scale 2 on an entity at (5, 0) is world (7, 0); for
// a body at (3, 0) the result is (4, 0).
b2Vec2 Collider2D::Placement::map(Vec2 localPoint) const {
    // collider-local -> world -> body-local (bodies carry position and angle, not scale)
    const Vec2 world = entityPosition + rotateDegrees(scaleBy(localPoint, scale), entityRotation);
    const Vec2 inBody = rotateDegrees(world - bodyPosition, -bodyRotation);
    return {inBody.x, inBody.y};
}

void Collider2D::read(FieldReader& r) {
    r.field("isTrigger", isTrigger);
    r.field("offset", offset);
    r.field("friction", friction);
    r.field("bounciness", bounciness);
    r.field("density", density);
}

// Starts at the collider's own entity and walks up. A disabled rigid body is passed over, so an
// enabled one further up can still be found.
RigidBody2D* Collider2D::attachedBody() const {
    for (Entity* e = entityPtr(); e; e = e->parent()) {
        if (auto* rb = e->getComponent<RigidBody2D>(); rb && rb->enabled()) return rb;
    }
    return nullptr;
}

void Collider2D::onEnable() { createFixtures(); }
void Collider2D::onDisable() { destroyFixtures(); }
void Collider2D::onDestroy() { destroyFixtures(); }

void Collider2D::setTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    // Box2D can switch a live fixture between sensor and solid, so no rebuild is needed.
    for (b2Fixture* f : fixtures_) f->SetSensor(trigger);
}

void Collider2D::rebuild() {
    destroyFixtures();
    if (isActiveAndEnabled()) createFixtures();
}

// CreateFixture clones the shape, so callers can pass one from their stack. The definition is
// copied because base is shared and const.
b2Fixture* Collider2D::addFixture(b2Body* body, const b2FixtureDef& base, const b2Shape& shape) {
    b2FixtureDef def = base;
    def.shape = &shape;
    b2Fixture* f = body->CreateFixture(&def);
    fixtures_.push_back(f);
    return f;
}

void Collider2D::createFixtures() {
    if (!fixtures_.empty()) return;
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) return;
    b2Body* body = nullptr;
    Entity* bodyEntity = nullptr;
    if (RigidBody2D* rb = attachedBody()) {
        body = rb->ensureBody();
        bodyEntity = rb->entityPtr();
    }
    // Covers both finding no rigid body and getting none from ensureBody: the collider then makes
    // a static body at its own position and angle.
    if (!body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vec2 p = entity().position();
        def.position = {p.x, p.y};
        def.angle = entity().rotation() * kDegToRad;
        ownBody_ = rt->physics().world().CreateBody(&def);
        rt->physics().trackBody(ownBody_, entity(), false);
        body = ownBody_;
        bodyEntity = entityPtr();
    }
    hostBody_ = body;
    Placement placement;
    placement.entityPosition = entity().position();
    placement.entityRotation = entity().rotation();
    placement.scale = entity().lossyScale();
    // True when exactly one axis is negative. Scale (-1, 1) is a mirror image, while (-1, -1) is
    // only a half turn and keeps the winding.
    placement.mirrored = (placement.scale.x < 0) != (placement.scale.y < 0);
    placement.bodyPosition = bodyEntity->position();
    placement.bodyRotation = bodyEntity->rotation();
    // map reads the positions, rotations and scale set above, so this has to come after them.
    placement.center = placement.map(offset);
    placement.angle = (placement.entityRotation - placement.bodyRotation) * kDegToRad;

    b2FixtureDef base;
    base.isSensor = isTrigger;
    base.friction = friction;
    base.restitution = bounciness;
    base.density = density;
    const int layer = entity().layer();
    // The category is a single bit, so layer 2 gives 4. The mask keeps the shift within Box2D's 16
    // bits.
    base.filter.categoryBits = static_cast<std::uint16_t>(1u << (layer & (Layers::kCount - 1)));
    base.filter.maskBits = static_cast<std::uint16_t>(Layers::collisionMask(layer) & 0xFFFFu);
    base.userData.pointer = PhysicsWorld::packId(objectId());
    createShapes(body, placement, base);
}

// Undoes createFixtures. A second call, as when onDestroy follows onDisable, finds nothing left to
// do. With no current runtime the pointers are dropped without touching Box2D.
void Collider2D::destroyFixtures() {
    Runtime* rt = Runtime::currentOrNull();
    if (hostBody_ && rt) {
        for (b2Fixture* f : fixtures_) hostBody_->DestroyFixture(f);
    }
    fixtures_.clear();
    if (ownBody_ && rt) {
        // Untracked while the pointer is still valid, since DestroyBody frees it.
        rt->physics().untrackBody(ownBody_);
        rt->physics().world().DestroyBody(ownBody_);
    }
    ownBody_ = nullptr;
    hostBody_ = nullptr;
}

void BoxCollider2D::read(FieldReader& r) {
    Collider2D::read(r);
    r.field("size", size);
}

void BoxCollider2D::createShapes(b2Body* body, const Placement& p, const b2FixtureDef& base) {
    b2PolygonShape box;
    // Half extents must be positive, so the sign of a mirrored scale is dropped: size 2 at scale
    // -1.5 gives 1.5. A box without width or height gets no fixture.
    const float hx = std::abs(size.x * p.scale.x) * 0.5f;
    const float hy = std::abs(size.y * p.scale.y) * 0.5f;
    if (hx <= 0.0f || hy <= 0.0f) return;
    box.SetAsBox(hx, hy, p.center, p.angle);
    addFixture(body, base, box);
}

void CircleCollider2D::read(FieldReader& r) {
    Collider2D::read(r);
    r.field("radius", radius);
}

void CircleCollider2D::createShapes(b2Body* body, const Placement& p, const b2FixtureDef& base) {
    b2CircleShape circle;
    circle.m_p = p.center;
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, -3)
    // becomes 1.5.
    circle.m_radius = radius * std::max(std::abs(p.scale.x), std::abs(p.scale.y));
    if (circle.m_radius <= 0.0f) return;
    addFixture(body, base, circle);
}

void ChainCollider2D::read(FieldReader& r) {
    Collider2D::read(r);
    r.field("points", points);
    r.field("loop", loop);
}

void ChainCollider2D::createShapes(b2Body* body, const Placement& p, const b2FixtureDef& base) {
    std::vector<b2Vec2> mapped;
    mapped.reserve(points.size());
    for (const Vec2& pt : points) mapped.push_back(p.map(pt + offset));
    // Box2D chains collide on one side, chosen by point order. Mirroring flips that side, and
    // reversing the points flips it back.
    if (p.mirrored) std::reverse(mapped.begin(), mapped.end());
    if (mapped.size() < 2) return;
    // Two points form a single edge that collides from both sides, unlike the chains below.
    if (mapped.size() == 2 && !loop) {
        b2EdgeShape edge;
        edge.SetTwoSided(mapped[0], mapped[1]);
        addFixture(body, base, edge);
        return;
    }
    b2ChainShape chain;
    if (loop) {
        if (mapped.size() < 3) return;
        chain.CreateLoop(mapped.data(), static_cast<int>(mapped.size()));
    } else {
        // Ghost points continue the end segments in a straight line, for smooth contacts at the
        // ends. For (0, 0), (2, 0), (2, 1) they are (-2, 0) and (2, 2).
        const b2Vec2 prev = mapped[0] + (mapped[0] - mapped[1]);
        const b2Vec2 next = mapped.back() + (mapped.back() - mapped[mapped.size() - 2]);
        chain.CreateChain(mapped.data(), static_cast<int>(mapped.size()), prev, next);
    }
    addFixture(body, base, chain);
}

}  // namespace engine
