/*
 * Compares the world placements that entities keep between changes with ones recomputed from their
 * local values. build() makes a small tree and reads it once so that placements are stored; a test
 * then changes part of it, and expectSamePlacement walks the tree and demands equal numbers.
 * Another test checks the version that tells a reader whether an entity or something above it has
 * changed. Reading before changing matters, since a placement not yet worked out could not be
 * stale.
 */
#include <functional>

#include "engine/core/math.h"
#include "engine_fixture.h"

using engine::Entity;
using engine::Transform;
using engine::Vec2;

namespace {

// The world placement worked out from the locals up the whole parent chain, as every query did
// before placements were kept between changes.
Transform uncachedWorld(const Entity& e) {
    if (!e.parent()) return e.local();
    const Transform parent = uncachedWorld(*e.parent());
    Transform world;
    // The offset is scaled, then turned, then moved: Arm's (1.25, 0.5) under Root becomes (2.5,
    // 0.75), is turned by 30 degrees and added to (3, -2).
    world.position = parent.position + engine::rotateDegrees(engine::scaleBy(e.local().position, parent.scale), parent.rotation);
    // One negative axis reverses the sense of turning, two cancel out. Under Root at 30 degrees,
    // Arm's -45 gives 75 with scale (-2, 1.5) but -15 with (-1, -1).
    const bool mirrored = (parent.scale.x < 0) != (parent.scale.y < 0);
    world.rotation = parent.rotation + (mirrored ? -e.local().rotation : e.local().rotation);
    world.scale = engine::scaleBy(parent.scale, e.local().scale);
    return world;
}

// Bit for bit: the kept placement must give the game exactly the numbers it had.
void expectSamePlacement(const Entity& e) {
    SCOPED_TRACE(e.path());
    const Transform expected = uncachedWorld(e);
    EXPECT_EQ(e.position(), expected.position);
    EXPECT_EQ(e.rotation(), expected.rotation);
    EXPECT_EQ(e.lossyScale(), expected.scale);
    for (const auto& child : e.children()) expectSamePlacement(*child);
}

// Plain pointers to entities the runtime owns; each holds only until its entity is destroyed.
struct Rig {
    Entity* root;
    Entity* arm;
    Entity* hand;
    Entity* other;
};

class TransformCache : public EngineTest {
protected:
    // A three-deep chain (rotated, scaled, offset) and a second root to move parts under.
    Rig build() {
        Rig rig{};
        rig.root = runtime->createEntity("Root");
        rig.root->setLocal({{3.0f, -2.0f}, 30.0f, {2.0f, 1.5f}});
        rig.arm = runtime->createEntity("Arm", rig.root);
        rig.arm->setLocal({{1.25f, 0.5f}, -45.0f, {1.0f, 1.0f}});
        rig.hand = runtime->createEntity("Hand", rig.arm);
        rig.hand->setLocal({{0.75f, 0.1f}, 10.0f, {0.5f, 0.5f}});
        rig.other = runtime->createEntity("Other");
        rig.other->setLocal({{-4.0f, 1.0f}, 90.0f, {1.0f, 2.0f}});
        // Read once, so that every later change has to reach placements already worked out.
        for (Entity* e : {rig.root, rig.arm, rig.hand, rig.other}) e->position();
        return rig;
    }
};

TEST_F(TransformCache, PlacementsFollowEveryKindOfChangeExactly) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
    };
    const std::vector<Case> cases = {
        {"root moved", [](Rig& r) { r.root->setLocalPosition({10.0f, 4.0f}); }},
        {"root turned", [](Rig& r) { r.root->setLocalRotation(-75.0f); }},
        {"root mirrored", [](Rig& r) { r.root->setLocalScale({-2.0f, 1.5f}); }},
        {"root mirrored on both axes", [](Rig& r) { r.root->setLocalScale({-1.0f, -1.0f}); }},
        {"middle part mirrored", [](Rig& r) { r.arm->setLocalScale({-1.0f, 1.0f}); }},
        {"hand placed in the world", [](Rig& r) { r.hand->setPosition({0.5f, 0.25f}); }},
        {"hand turned in the world under a mirror",
         [](Rig& r) {
             r.root->setLocalScale({-1.0f, 1.0f});
             // Root and Arm together stand at 30 + 45 = 75 degrees, mirrored, so a world turn of
             // 20 needs a local one of 55: 75 - 55 = 20.
             r.hand->setRotation(20.0f);
         }},
        {"arm moved under the other root, keeping its place", [](Rig& r) { r.arm->setParent(r.other, true); }},
        {"arm moved under the other root, keeping its locals", [](Rig& r) { r.arm->setParent(r.other, false); }},
        {"arm moved to the scene root", [](Rig& r) { r.arm->setParent(nullptr, true); }},
        {"arm moved, then its old parent moved", [](Rig& r) {
             r.arm->setParent(r.other, true);
             // Root is no longer above the arm, so this must not move it, while the turn of Other
             // must.
             r.root->setLocalPosition({-8.0f, 8.0f});
             r.other->setLocalRotation(15.0f);
         }},
        {"whole transform replaced", [](Rig& r) { r.arm->setLocal({{0.0f, 3.0f}, 180.0f, {-0.5f, 2.0f}}); }},
        {"read between two changes", [](Rig& r) {
             r.root->setLocalPosition({1.0f, 1.0f});
             // Stores the hand's placement again, so the arm's turn has to outdate it a second
             // time.
             r.hand->position();
             r.arm->setLocalRotation(60.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig = build();
        c.change(rig);
        expectSamePlacement(*rig.root);
        expectSamePlacement(*rig.other);
        // An arm at the scene root hangs under neither of the two and would be missed.
        if (!rig.arm->parent()) expectSamePlacement(*rig.arm);
        runtime->destroyImmediate(rig.root);
        runtime->destroyImmediate(rig.other);
        if (!rig.arm->parent()) runtime->destroyImmediate(rig.arm);
    }
}

TEST_F(TransformCache, ReparentingKeepsTheWorldPlacementThroughMirrors) {
    Rig rig = build();
    rig.other->setLocalScale({-1.0f, 1.0f});
    const Vec2 before = rig.hand->position();
    rig.hand->setParent(rig.other, true);
    // Keeping the place means working back through the mirrored parent, which rounds, so a small
    // tolerance is allowed here; kept and recomputed values still have to agree exactly.
    EXPECT_NEAR(rig.hand->position().x, before.x, 1e-4f);
    EXPECT_NEAR(rig.hand->position().y, before.y, 1e-4f);
    expectSamePlacement(*rig.other);
}

// A reader keeping the version can tell that nothing above or at an entity moved.
TEST_F(TransformCache, VersionChangesWithTheEntityOrAnAncestorOnly) {
    Rig rig = build();
    const auto hand = rig.hand->transformVersion();
    const auto root = rig.root->transformVersion();
    rig.other->setLocalPosition({5.0f, 5.0f});
    // A read must not count as a change.
    rig.hand->position();
    EXPECT_EQ(rig.hand->transformVersion(), hand) << "moving another root leaves the hand as it was";
    rig.root->setLocalPosition({5.0f, 5.0f});
    EXPECT_NE(rig.hand->transformVersion(), hand) << "moving an ancestor moves the hand";
    EXPECT_NE(rig.root->transformVersion(), root);
    // Taken after the root moved, since a move above the arm counts as a change of the arm too.
    const auto arm = rig.arm->transformVersion();
    rig.hand->setLocalRotation(5.0f);
    EXPECT_EQ(rig.arm->transformVersion(), arm) << "moving a child leaves its parent as it was";
}

}  // namespace
