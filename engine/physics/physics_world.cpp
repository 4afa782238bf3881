/*
 * Keeps a Box2D world and the entities in agreement. Each step pushes entity moves into their
 * bodies, advances the world, pulls body moves back into entities and only then tells components
 * about contacts. The Box2D contact callbacks just queue events that hold object ids, and
 * dispatch() later turns them into enter, stay and exit calls. Fixtures carry a packed id instead
 * of a pointer, so a collider is looked up again at each use and the lookup's result is checked
 * for null. The circle and ray queries go through Box2D callbacks too and do their own filtering
 * by layer, trigger and enabled body.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <limits>

#include "engine/core/entity.h"
#include "engine/platform/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/time/time.h"

namespace engine {
void useUntimedBox2dSteps();  // box2d_step_timer.cpp

namespace {
enum Kind { kEnter = 0, kStay = 1, kExit = 2 };

// Undoes packId: the index comes from the upper 32 bits, the generation from the lower. Index 3
// with generation 7 travels as 0x0000000300000007. Both directions need a 64-bit uintptr_t.
ObjectId unpackId(std::uintptr_t bits) {
    return {static_cast<std::uint32_t>(bits >> 32), static_cast<std::uint32_t>(bits & 0xFFFFFFFFu)};
}

// Ignores order, because an end event may name the two colliders the other way round from the
// begin event: (A, B) matches (B, A).
bool samePair(ObjectId a1, ObjectId b1, ObjectId a2, ObjectId b2) {
    return (a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2);
}
}  // namespace

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& owner) : owner_(owner) {}
    void BeginContact(b2Contact* contact) override {
        owner_.onFixtureBegin(contact->GetFixtureA(), contact->GetFixtureB(), contact);
    }
    void EndContact(b2Contact* contact) override { owner_.onFixtureEnd(contact->GetFixtureA(), contact->GetFixtureB()); }

private:
    PhysicsWorld& owner_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), listener_(std::make_unique<Listener>(*this)) {
    useUntimedBox2dSteps();
    // Box2D stores this raw pointer and does not own the listener, so listener_ has to live for as
    // long as it is registered.
    world_->SetContactListener(listener_.get());
    pending_.reserve(256);
    dispatching_.reserve(256);
    touching_.reserve(256);
}

// Members are destroyed in reverse order of declaration, so listener_ goes before world_.
// Detaching it first keeps the world from holding a pointer to a destroyed listener.
PhysicsWorld::~PhysicsWorld() { world_->SetContactListener(nullptr); }

void PhysicsWorld::setGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

std::uintptr_t PhysicsWorld::packId(ObjectId id) {
    return (static_cast<std::uintptr_t>(id.index) << 32) | id.generation;
}

Collider2D* PhysicsWorld::colliderOf(b2Fixture* fixture) {
    if (!fixture) return nullptr;
    return dynamic_cast<Collider2D*>(Object::lookup(unpackId(fixture->GetUserData().pointer)));
}

void PhysicsWorld::note(TrackedBody& t, const Entity& e) {
    t.lastPosition = e.position();
    t.lastRotation = e.rotation();
    t.lastVersion = e.transformVersion();
}

// The placement noted here is the entity's current one, so the next syncBeforeStep() moves the
// body only if the entity changes after this call.
void PhysicsWorld::trackBody(b2Body* body, Entity& entity, bool drivesEntity) {
    TrackedBody t{body, Ref<Entity>(&entity), drivesEntity, {}, 0.0f, 0, {}, 0.0f};
    note(t, entity);
    // Never matches a body's placement before the first step: the first sync always sets the entity.
    t.lastBodyPosition = {std::numeric_limits<float>::quiet_NaN(), 0.0f};
    bodies_.push_back(t);
}

// Has to run before the body is destroyed, since both sync passes dereference every tracked body
// pointer.
void PhysicsWorld::untrackBody(b2Body* body) {
    std::erase_if(bodies_, [&](const TrackedBody& t) { return t.body == body; });
}

// The entity wins here: its placement is noted and then forced on the body. Because the version is
// noted too, the next syncBeforeStep() does not repeat the move. Entities use degrees and Box2D
// radians, so 90 becomes about 1.571.
void PhysicsWorld::resyncBody(b2Body* body) {
    for (auto& t : bodies_) {
        if (t.body != body) continue;
        if (Entity* e = t.entity.get()) {
            note(t, *e);
            body->SetTransform({t.lastPosition.x, t.lastPosition.y}, t.lastRotation * kDegToRad);
        }
    }
}

void PhysicsWorld::syncBeforeStep() {
    // Entities moved by code since the last step carry their bodies along (a teleport). An entity
    // whose transform version is unchanged has not moved: its placement is not even looked at.
    for (auto& t : bodies_) {
        Entity* e = t.entity.get();
        // A disabled body is skipped without taking over the new version, so a move made meanwhile
        // stays pending and is applied once the body is enabled, unless resyncBody() has done so
        // already.
        if (!e || e->transformVersion() == t.lastVersion || !t.body->IsEnabled()) continue;
        const Vec2 p = e->position();
        const float r = e->rotation();
        t.lastVersion = e->transformVersion();
        // The version can change while position and rotation stay equal. In that case only the
        // version is stored, and the body is neither moved nor woken.
        if (p != t.lastPosition || r != t.lastRotation) {
            t.body->SetTransform({p.x, p.y}, r * kDegToRad);
            t.body->SetAwake(true);
            t.lastPosition = p;
            t.lastRotation = r;
        }
    }
}

void PhysicsWorld::syncAfterStep() {
    for (auto& t : bodies_) {
        // Static bodies are not moved by the simulation, and bodies tracked with drivesEntity
        // false must not write to their entity.
        if (!t.drivesEntity || !t.body->IsEnabled() || t.body->GetType() == b2_staticBody) continue;
        Entity* e = t.entity.get();
        if (!e) continue;
        const b2Vec2 p = t.body->GetPosition();
        const float angle = t.body->GetAngle();
        // A body that did not move, under an entity that did not move, would set the same values again.
        if (p == t.lastBodyPosition && angle == t.lastBodyAngle && e->transformVersion() == t.lastVersion) continue;
        e->setPosition({p.x, p.y});
        // With fixed rotation the entity keeps its own angle, so code may turn it without the
        // body's angle overwriting it here.
        if (!t.body->IsFixedRotation()) e->setRotation(angle * kRadToDeg);
        // Taken after the setters so that it records the version they leave behind. Otherwise the
        // next syncBeforeStep() would mistake this write for a teleport by game code.
        note(t, *e);
        t.lastBodyPosition = p;
        t.lastBodyAngle = angle;
    }
}

// The order matters. The index rises first so that pairs beginning in this step carry its number.
// Entities are synced before dispatch() so that handlers see the new placements, and entity moves
// made by handlers reach the bodies in the next step. Box2D runs 8 velocity and 3 position
// iterations.
void PhysicsWorld::step(float dt) {
    ++stepIndex_;
    syncBeforeStep();
    world_->Step(dt, 8, 3);
    syncAfterStep();
    dispatch();
}

void PhysicsWorld::onFixtureBegin(b2Fixture* a, b2Fixture* b, b2Contact* contact) {
    PendingEvent ev{true, unpackId(a->GetUserData().pointer), unpackId(b->GetUserData().pointer),
                    a->IsSensor() || b->IsSensor(), {}, {}};
    // Sensor contacts have no manifold, so trigger events keep a zero normal and point. For solid
    // contacts the normal points from fixture A to fixture B.
    if (!ev.trigger && contact) {
        b2WorldManifold m;
        contact->GetWorldManifold(&m);
        ev.normal = {m.normal.x, m.normal.y};
        // The world point is filled in only when the manifold has at least one point; otherwise
        // ev.point stays at its default.
        if (contact->GetManifold()->pointCount > 0) ev.point = {m.points[0].x, m.points[0].y};
    }
    pending_.push_back(ev);
}

// Box2D also reports ends outside a step, for example when a touching fixture is destroyed or its
// body disabled. Such events wait in pending_ for the next dispatch().
void PhysicsWorld::onFixtureEnd(b2Fixture* a, b2Fixture* b) {
    pending_.push_back({false, unpackId(a->GetUserData().pointer), unpackId(b->GetUserData().pointer),
                        a->IsSensor() || b->IsSensor(), {}, {}});
}

// Tells one side of a pair; dispatch() calls it twice with the ids swapped. If either collider can
// no longer be found nothing is sent, so the survivor gets no exit call for a destroyed partner.
void PhysicsWorld::deliver(ObjectId selfId, ObjectId otherId, bool trigger, int kind, Vec2 normal, Vec2 point) {
    auto* self = dynamic_cast<Collider2D*>(Object::lookup(selfId));
    auto* other = dynamic_cast<Collider2D*>(Object::lookup(otherId));
    if (!self || !other) return;
    Entity& entity = self->entity();
    if (!entity.activeInHierarchy()) return;
    Contact2D contact{other->entityPtr(), other, self, normal, point, trigger};
    // Every component that is active when the contact arrives hears it, even if one
    // of them deactivates the entity on the way.
    // Contacts are never delivered from inside a delivery, so one scratch list serves.
    std::vector<Ref<Component>>& targets = deliveryTargets_;
    targets.clear();
    // The receivers are listed before any handler runs, because a handler may add or remove
    // components and so disturb the entity's own list. A component destroyed on the way shows up
    // below as a null reference and is skipped.
    for (const auto& c : entity.components()) {
        if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    }
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        // The contact holds a raw pointer to the other collider. Once a handler has destroyed that
        // collider, the remaining components must not receive it.
        if (!Object::alive(otherId)) break;
        // Caught per component, so one failing handler stops neither the other receivers nor the
        // rest of the dispatch.
        try {
            if (trigger) {
                if (kind == kEnter) c->onTriggerEnter(contact);
                else if (kind == kStay) c->onTriggerStay(contact);
                else c->onTriggerExit(contact);
            } else {
                if (kind == kEnter) c->onCollisionEnter(contact);
                else if (kind == kStay) c->onCollisionStay(contact);
                else c->onCollisionExit(contact);
            }
        } catch (const std::exception& e) {
            Log::error("contact failed in " + c->typeName() + " on " + entity.path() + ": " + e.what());
        } catch (...) {
            Log::error("contact failed in " + c->typeName() + " on " + entity.path() + ": unknown error");
        }
    }
}

void PhysicsWorld::dispatch() {
    // Swapping lets handlers cause new contact events while this batch is being walked: those go
    // to pending_ and wait for the next dispatch. Both vectors keep their capacity.
    dispatching_.swap(pending_);
    pending_.clear();
    for (const PendingEvent& ev : dispatching_) {
        auto it = std::find_if(touching_.begin(), touching_.end(),
                               [&](const TouchingPair& p) { return samePair(p.a, p.b, ev.a, ev.b); });
        // Pairs are counted per collider, not per fixture. If two fixtures of A touch B, the first
        // begin sends enter and the second only raises the count to 2; the first end lowers it to
        // 1 in silence, and the second removes the pair and sends exit.
        if (ev.begin) {
            if (it != touching_.end()) {
                ++it->count;
                continue;
            }
            touching_.push_back({ev.a, ev.b, ev.trigger, 1, stepIndex_});
        } else {
            // An end may arrive for a pair no longer listed, such as one dropped at the end of an
            // earlier dispatch because a collider had died.
            if (it == touching_.end()) continue;
            if (--it->count > 0) continue;
            touching_.erase(it);
        }
        const int kind = ev.begin ? kEnter : kExit;
        deliver(ev.a, ev.b, ev.trigger, kind, ev.normal, ev.point);
        // The normal is flipped for the second side, so each collider sees it pointing from itself
        // towards the other.
        deliver(ev.b, ev.a, ev.trigger, kind, -ev.normal, ev.point);
    }
    dispatching_.clear();
    // Stay reports for pairs that were already touching before this step.
    const std::size_t count = touching_.size();
    for (std::size_t i = 0; i < count && i < touching_.size(); ++i) {
        const TouchingPair p = touching_[i];
        // A pair that entered in this step gets no stay yet: one that began in step 12 gets its
        // first stay in step 13.
        if (p.sinceStep == stepIndex_) continue;
        // Stay calls carry a zero normal and point, since contact geometry is recorded only at the
        // begin.
        deliver(p.a, p.b, p.trigger, kStay, {}, {});
        deliver(p.b, p.a, p.trigger, kStay, {}, {});
    }
    // Pairs with a dead collider are removed without an exit call.
    std::erase_if(touching_, [](const TouchingPair& p) { return !Object::alive(p.a) || !Object::alive(p.b); });
}

namespace {
// Colliders of enabled fixtures on the mask whose shapes overlap a circle; with `firstOnly` the
// query stops at the first one.
struct CircleQuery : b2QueryCallback {
    b2CircleShape circle;
    b2Transform at;
    std::uint32_t mask = 0;
    bool triggers = true;
    bool firstOnly = false;
    // Must be set unless firstOnly is true, because only that mode returns before using it.
    std::vector<Collider2D*>* out = nullptr;
    bool found = false;
    bool ReportFixture(b2Fixture* f) override {
        // Returning true tells Box2D to go on to the next fixture; only false ends the query.
        if (!f->GetBody()->IsEnabled()) return true;
        if (!triggers && f->IsSensor()) return true;
        if ((f->GetFilterData().categoryBits & mask) == 0) return true;
        const b2Shape* shape = f->GetShape();
        // A chain shape has one child per edge. The first overlapping child settles the fixture,
        // so the loop stops there.
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            // The world query matches bounding boxes only, so the real shapes are tested here. A
            // circle near the corner of a box can pass the first test and fail this one.
            if (b2TestOverlap(&circle, 0, shape, child, at, f->GetBody()->GetTransform())) {
                Collider2D* c = PhysicsWorld::colliderOf(f);
                if (!c) break;
                found = true;
                if (firstOnly) return false;
                // One collider can be reported several times, through several fixtures or chain
                // children, but is listed once.
                if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
                break;
            }
        }
        return true;
    }
};

void runCircleQuery(b2World& world, CircleQuery& query, Vec2 center, float radius, std::uint32_t layerMask,
                    bool includeTriggers) {
    query.circle.m_radius = radius;
    query.at.Set({center.x, center.y}, 0.0f);
    query.mask = layerMask;
    query.triggers = includeTriggers;
    // The box encloses the circle: center (2, 3) with radius 1 gives (1, 2) to (3, 4).
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    world.QueryAABB(&query, box);
}
}  // namespace

std::size_t PhysicsWorld::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                        std::vector<Collider2D*>& out, bool includeTriggers) const {
    out.clear();
    CircleQuery query;
    query.out = &out;
    runCircleQuery(*world_, query, center, radius, layerMask, includeTriggers);
    return out.size();
}

bool PhysicsWorld::overlapsCircle(Vec2 center, float radius, std::uint32_t layerMask, bool includeTriggers) const {
    CircleQuery query;
    query.firstOnly = true;
    runCircleQuery(*world_, query, center, radius, layerMask, includeTriggers);
    return query.found;
}

std::vector<Collider2D*> PhysicsWorld::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                                     bool includeTriggers) const {
    std::vector<Collider2D*> out;
    overlapCircle(center, radius, layerMask, out, includeTriggers);
    return out;
}

RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                                 bool includeTriggers) const {
    struct Cast : b2RayCastCallback {
        std::uint32_t mask;
        bool triggers;
        RaycastHit hit;
        // Ray fractions run from 0 to 1, so 2 lets the first accepted hit win.
        float best = 2.0f;
        float length;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            // To Box2D, -1 means ignore this fixture and carry on with the ray at its present
            // length.
            if (!f->GetBody()->IsEnabled()) return -1.0f;
            if (!triggers && f->IsSensor()) return -1.0f;
            if ((f->GetFilterData().categoryBits & mask) == 0) return -1.0f;
            if (fraction < best) {
                best = fraction;
                // The fraction is scaled back to world units: 0.25 along a ray of length 8 is a
                // distance of 2.
                hit = {PhysicsWorld::colliderOf(f), {point.x, point.y}, {normal.x, normal.y}, fraction * length};
            }
            // Clips the ray at this hit, so that Box2D goes on to look only for nearer ones.
            // Fixtures are not reported in order of distance.
            return fraction;
        }
    } cast;
    const Vec2 dir = direction.normalized();
    // Without a positive length or a direction there is no ray to cast; the empty hit returned
    // tests false.
    if (distance <= 0.0f || dir.lengthSquared() == 0.0f) return {};
    cast.mask = layerMask;
    cast.triggers = includeTriggers;
    cast.length = distance;
    const Vec2 end = origin + dir * distance;
    world_->RayCast(&cast, {origin.x, origin.y}, {end.x, end.y});
    return cast.hit;
}

}  // namespace engine
