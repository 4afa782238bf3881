/*
 * Checks the physics layer by running whole frames: the tests build entities with colliders and
 * bodies, step the runtime, then look at positions, sleep state, recorded contacts and query
 * results. Helpers set up trigger zones and round bodies, and a logging component on the zone
 * turns contact callbacks into strings that can be counted. Some tests compare entity positions
 * with those of the underlying Box2D bodies, to show that moves made by code reach the simulation.
 */
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine_fixture.h"

using engine::BodyType;
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Entity;
using engine::RigidBody2D;
using engine::Vec2;

namespace {

// Logs each contact as a kind and the other entity's name, such as "enter:Ball", so a test can
// count by kind alone or by both.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> events;
    bool deactivateSelfOnEnter = false;
    void onTriggerEnter(const engine::Contact2D& c) override {
        events.push_back("enter:" + c.other->name());
        // Comes after the entry is written, so the contact that switches the entity off is still
        // counted.
        if (deactivateSelfOnEnter) entity().setActive(false);
    }
    void onTriggerStay(const engine::Contact2D& c) override { events.push_back("stay:" + c.other->name()); }
    void onTriggerExit(const engine::Contact2D& c) override { events.push_back("exit:" + c.other->name()); }
    void onCollisionEnter(const engine::Contact2D& c) override { events.push_back("hit:" + c.other->name()); }
    // Matches by prefix: "enter:" counts every entry, while "enter:Ball" also takes in "Ball A"
    // and "Ball B".
    int count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](auto& e) { return e.starts_with(prefix); }));
    }
};

}  // namespace

class PhysicsTest : public EngineTest {
protected:
    // Adds a box that reports overlaps without blocking anything. rebuild() comes last, so that it
    // picks up the size and the trigger flag.
    Entity* zone(Vec2 at, Vec2 size) {
        Entity* e = runtime->createEntity("Zone");
        e->setPosition(at);
        auto* box = e->addComponent<BoxCollider2D>();
        box->size = size;
        box->setTrigger(true);
        box->rebuild();
        return e;
    }
    // Gravity is off by default, so a body stays put or keeps its velocity unless a test asks for
    // a fall. The radius of 0.25 enters into the distances the tests expect.
    Entity* body(const char* name, Vec2 at, BodyType type = BodyType::Dynamic, float gravity = 0.0f) {
        Entity* e = runtime->createEntity(name);
        e->setPosition(at);
        auto* rb = e->addComponent<RigidBody2D>();
        rb->bodyType = type;
        rb->gravityScale = gravity;
        rb->setBodyType(type);
        rb->setGravityScale(gravity);
        e->addComponent<CircleCollider2D>()->radius = 0.25f;
        e->getComponent<CircleCollider2D>()->rebuild();
        return e;
    }
};

TEST_F(PhysicsTest, BodyFallsOntoGroundAndStops) {
    Entity* ground = runtime->createEntity("Ground");
    ground->addComponent<BoxCollider2D>()->size = {20, 1};
    ground->getComponent<BoxCollider2D>()->rebuild();
    Entity* ball = body("Ball", {0, 5}, BodyType::Dynamic, 1.0f);
    frames(240);
    // The ground's top is at 0.5, half its height, and the ball's radius adds 0.25.
    EXPECT_NEAR(ball->position().y, 0.75f, 0.05f);
}

TEST_F(PhysicsTest, ABodyAtRestSleepsUnlessSleepingIsSwitchedOff) {
    Entity* ground = runtime->createEntity("Ground");
    ground->addComponent<BoxCollider2D>()->size = {20, 1};
    ground->getComponent<BoxCollider2D>()->rebuild();
    // Both bodies start only 0.25 above their resting height, which leaves most of the 240 frames
    // for settling and falling asleep.
    auto* sleeper = body("Sleeper", {-3, 1}, BodyType::Dynamic, 1.0f)->getComponent<RigidBody2D>();
    auto* keptAwake = body("Kept Awake", {3, 1}, BodyType::Dynamic, 1.0f)->getComponent<RigidBody2D>();
    keptAwake->setSleepingAllowed(false);
    frames(240);
    EXPECT_FALSE(sleeper->isAwake());
    EXPECT_TRUE(keptAwake->isAwake());

    // Switching it off wakes a sleeping body, which then stays awake.
    sleeper->setSleepingAllowed(false);
    // Read before any frame runs, so it is the setter itself that woke the body.
    EXPECT_TRUE(sleeper->isAwake());
    frames(240);
    EXPECT_TRUE(sleeper->isAwake());
}

TEST_F(PhysicsTest, TriggerReportsEnterStayExit) {
    Entity* z = zone({0, 0}, {2, 2});
    auto* log = z->addComponent<ContactLog>();
    Entity* ball = body("Ball", {-3, 0});
    // The ball touches the zone while its centre is between about -1.25 and 1.25 (half the zone
    // plus the radius). At speed 6 it enters after about 0.3 seconds and is out again after about
    // 0.7.
    ball->getComponent<RigidBody2D>()->setVelocity({6, 0});
    frames(90);
    EXPECT_EQ(log->count("enter:Ball"), 1);
    EXPECT_GT(log->count("stay:Ball"), 0);
    EXPECT_EQ(log->count("exit:Ball"), 1);
    EXPECT_EQ(log->events.front(), "enter:Ball");
    EXPECT_EQ(log->events.back(), "exit:Ball");
}

TEST_F(PhysicsTest, EnablingColliderInsideOverlapReportsEnter) {
    Entity* z = zone({0, 0}, {2, 2});
    auto* log = z->addComponent<ContactLog>();
    Entity* ball = body("Ball", {0, 0});
    frames(2);
    ASSERT_EQ(log->count("enter:Ball"), 1);
    // Nothing moves in this test: switching the collider off and on must by itself end the contact
    // and begin a new one.
    ball->getComponent<CircleCollider2D>()->setEnabled(false);
    frames(2);
    EXPECT_EQ(log->count("exit:Ball"), 1);
    ball->getComponent<CircleCollider2D>()->setEnabled(true);
    frames(2);
    EXPECT_EQ(log->count("enter:Ball"), 2);
}

TEST_F(PhysicsTest, DeactivatingEntityReportsExitToTheOther) {
    Entity* z = zone({0, 0}, {2, 2});
    auto* log = z->addComponent<ContactLog>();
    Entity* ball = body("Ball", {0, 0});
    frames(2);
    ball->setActive(false);
    frames(1);
    EXPECT_EQ(log->count("exit:Ball"), 1);
    EXPECT_EQ(log->count("stay:Ball"), 1);  // one step of staying before the ball went away
}

TEST_F(PhysicsTest, NoContactReachesAnEntityDeactivatedDuringDispatch) {
    Entity* z = zone({0, 0}, {4, 4});
    auto* log = z->addComponent<ContactLog>();
    log->deactivateSelfOnEnter = true;
    auto* second = z->addComponent<ContactLog>();  // active when the contact arrived: hears it too
    // Both balls already overlap the zone, so the second contact is waiting when the first one
    // switches the zone off. It must then be dropped for both logs.
    body("Ball A", {-0.5f, 0});
    body("Ball B", {0.5f, 0});
    frames(2);
    EXPECT_EQ(log->count("enter:"), 1);
    EXPECT_EQ(second->count("enter:"), 1);
}

TEST_F(PhysicsTest, OverlapCircleHonoursLayerMasks) {
    engine::Layers::define(1, "Enemy");
    engine::Layers::define(2, "Ground");
    Entity* enemy = body("Enemy", {1, 0}, BodyType::Kinematic);
    enemy->setLayer(1);
    // The layer changed after the collider was made, so it is rebuilt to pick up the new one.
    enemy->getComponent<CircleCollider2D>()->rebuild();
    Entity* rock = body("Rock", {-1, 0}, BodyType::Kinematic);
    rock->setLayer(2);
    rock->getComponent<CircleCollider2D>()->rebuild();
    // Shares the Enemy layer but lies far outside the circle, so finding it would mean that
    // distance was ignored.
    body("Far", {10, 0}, BodyType::Kinematic)->setLayer(1);
    frames(1);
    auto& physics = runtime->physics();
    auto hits = physics.overlapCircle({0, 0}, 1.5f, engine::Layers::mask({"Enemy"}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->entity().name(), "Enemy");
    EXPECT_EQ(physics.overlapCircle({0, 0}, 1.5f, engine::Layers::mask({"Enemy", "Ground"})).size(), 2u);
    // The nearest edges are 0.75 from the centre, so a radius of 0.2 finds nothing even with all
    // 16 layer bits set.
    EXPECT_TRUE(physics.overlapCircle({0, 0}, 0.2f, 0xFFFF).empty());
}

TEST_F(PhysicsTest, TimeScaleZeroStopsPhysics) {
    Entity* ball = body("Ball", {0, 0}, BodyType::Dynamic, 1.0f);
    frames(1);
    engine::Time::setTimeScale(0.0f);
    const float y = ball->position().y;
    frames(30);
    // Compared exactly: with gravity acting on the ball, a single step would already change y.
    EXPECT_EQ(ball->position().y, y);
}

TEST_F(PhysicsTest, RaycastFindsNearestSolid) {
    Entity* wall = runtime->createEntity("Wall");
    wall->setPosition({5, 0});
    wall->addComponent<BoxCollider2D>();
    // Lies across the ray with its near side at 1.5, so counting triggers would give that distance
    // and not the wall's.
    zone({2, 0}, {1, 1});  // triggers are skipped
    auto hit = runtime->physics().raycast({0, 0}, {1, 0}, 10.0f, 0xFFFF);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->entity().name(), "Wall");
    // The wall is centred at 5 and its default box is one unit wide, so its near side is at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
}

TEST_F(PhysicsTest, CodeMovedEntityTeleportsItsBody) {
    Entity* ball = body("Ball", {0, 0});
    frames(1);
    ball->setPosition({3, 4});
    frames(1);
    EXPECT_NEAR(ball->position().x, 3.0f, 1e-4);
    // Reads the Box2D body as well, since the entity's position alone would match even if the body
    // had stayed behind.
    EXPECT_NEAR(ball->getComponent<RigidBody2D>()->body()->GetPosition().y, 4.0f, 1e-4);
}

namespace {

// The engine's own step timer stands in for Box2D's, which read the clock a dozen times a step
// for a profile nobody reads: steps still simulate, and the profile stays at zero.
TEST_F(EngineTest, PhysicsStepsReadNoClockForBox2dsProfile) {
    Entity* ground = runtime->createEntity("Ground");
    ground->addComponent<BoxCollider2D>()->size = {20, 1};
    Entity* box = runtime->createEntity("Box");
    box->setPosition({0, 3});
    box->addComponent<RigidBody2D>();
    box->addComponent<BoxCollider2D>();
    frames(30);
    // Shows that steps did run; otherwise the zeros below would prove nothing.
    EXPECT_LT(box->position().y, 3.0f);
    const b2Profile& profile = runtime->physics().world().GetProfile();
    EXPECT_EQ(profile.step, 0.0f);
    EXPECT_EQ(profile.solve, 0.0f);
    EXPECT_EQ(profile.broadphase, 0.0f);
}

// Bodies follow entities that code moves (and their children), and nothing else.
TEST_F(EngineTest, OnlyMovedEntitiesCarryTheirBodies) {
    Entity* holder = runtime->createEntity("Holder");
    Entity* sensor = runtime->createEntity("Sensor", holder);
    sensor->setLocalPosition({1, 0});
    sensor->addComponent<BoxCollider2D>()->isTrigger = true;
    Entity* still = runtime->createEntity("Still");
    still->setPosition({-5, 0});
    still->addComponent<BoxCollider2D>();
    frames(2);
    const auto bodyAt = [](Entity* e) {
        // These entities have a collider but no RigidBody2D, so their body is reached through the
        // collider's first fixture.
        const b2Vec2 p = e->getComponent<BoxCollider2D>()->fixtures().front()->GetBody()->GetPosition();
        return Vec2{p.x, p.y};
    };
    holder->setPosition({4, 2});
    frames(1);
    // The sensor keeps its local offset: (4, 2) + (1, 0) = (5, 2).
    EXPECT_EQ(bodyAt(sensor), (Vec2{5, 2})) << "the child's own body moved with its parent";
    EXPECT_EQ(bodyAt(still), (Vec2{-5, 0}));
    // The holder's own position stays the same, yet the child moves: 4 + (-1 * 1) = 3. A check
    // that looked only at changed positions would miss this.
    holder->setLocalScale({-1, 1});
    frames(1);
    EXPECT_EQ(bodyAt(sensor), (Vec2{3, 2})) << "mirroring the parent moves the child";
}

}  // namespace
