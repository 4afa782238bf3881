/*
 * Pins down when entity and component callbacks run: the tests build small scenes in the fixture's
 * runtime, step frames and read the journal filled by Recorder. Destruction is requested at one
 * point and carried out at the end of a frame, so several tests compare the state on both sides of
 * that moment. The rest covers handles, callbacks that throw, active state inherited from parents,
 * placement under a new parent and lookup by path.
 */
#include <stdexcept>

#include "engine_fixture.h"

using engine::Entity;
using engine::Ref;

TEST_F(EngineTest, CallbacksRunInLifecycleOrder) {

    Entity* e = runtime->createEntity("A");
    e->addComponent<Recorder>(&journal);
    frames(1);
    runtime->destroy(e);
    frames(1);
    // The second update and late come from the frame after destroy() was called: the entity lives
    // through that whole frame, and only then come disable and destroy.
    const std::vector<std::string> expected{"create", "enable", "start",  "update", "late",
                                            "update", "late",   "disable", "destroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, StartsRunInCreationOrderBeforeFirstUpdate) {

    // A Recorder given a name puts it before each entry, as in "first:start"; without one the
    // entry is plain "start".
    for (const char* name : {"first", "second", "third"}) runtime->createEntity(name)->addComponent<Recorder>(&journal, name);
    frames(1);
    std::vector<std::string> starts;
    for (auto& j : journal) {
        if (j.ends_with(":start")) starts.push_back(j);
    }
    EXPECT_EQ(starts, (std::vector<std::string>{"first:start", "second:start", "third:start"}));
    // The list check above has already shown that every start is present, so comparing two
    // positions is enough: the last start must come before the first update.
    auto firstUpdate = std::find(journal.begin(), journal.end(), "first:update");
    auto lastStart = std::find(journal.begin(), journal.end(), "third:start");
    EXPECT_LT(lastStart, firstUpdate);
}

TEST_F(EngineTest, InactiveEntityStartsWhenFirstActivated) {

    Entity* e = runtime->createEntity("A");
    // Deactivated before the component is added, so even create has to wait for the activation.
    e->setActive(false);
    auto* r = e->addComponent<Recorder>(&journal);
    frames(2);
    EXPECT_TRUE(journal.empty());
    e->setActive(true);
    frames(1);
    EXPECT_EQ(journal.front(), "create");
    // The two inactive frames must not count as updates.
    EXPECT_EQ(r->updates, 1);
}

class DestroyOnUpdate : public engine::Component {
public:
    bool stillThereAfterDestroy = false;
    void onUpdate() override {
        // The next line still uses the entity, which works because destroy() leaves it in place
        // until the frame ends.
        engine::Runtime::current().destroy(&entity());
        stillThereAfterDestroy = entity().activeInHierarchy();
    }
};

TEST_F(EngineTest, DestroyInsideCallbackIsDeferredToEndOfFrame) {
    Entity* e = runtime->createEntity("A");
    auto* d = e->addComponent<DestroyOnUpdate>();
    // The raw pointer d dangles once the frame has ended; only the handle can be asked whether the
    // component is gone.
    Ref<DestroyOnUpdate> handle(d);

    e->addComponent<Recorder>(&journal);
    frames(1);
    EXPECT_FALSE(handle);  // gone after the frame
    // The other component on the entity still got its update and late update.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "late"), journal.end());
    EXPECT_EQ(journal.back(), "destroy");
}

TEST_F(EngineTest, HandlesReadAsEmptyOnceTargetIsDestroyed) {
    Entity* parent = runtime->createEntity("Parent");
    Entity* child = runtime->createEntity("Child", parent);
    auto* comp = child->addComponent<Recorder>();
    Ref<Entity> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(comp);
    // A handle converted to the base type must follow the same target and go empty with it.
    engine::Ref<engine::Component> asBase(compRef);
    // Only the parent is named, yet the child and its component must go as well.
    runtime->destroy(parent);
    EXPECT_TRUE(childRef);  // deferred
    frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(compRef.get(), nullptr);
    // A new object reusing the slot does not revive the old handle.
    Entity* other = runtime->createEntity("Other");
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(Ref<Entity>(other));
}

class Thrower : public engine::Component {
public:
    void onUpdate() override { throw std::runtime_error("broken"); }
};

TEST_F(EngineTest, FailingCallbackIsLoggedAndOthersStillRun) {
    Entity* a = runtime->createEntity("A");
    a->addComponent<Thrower>();
    auto* r = runtime->createEntity("B")->addComponent<Recorder>();
    frames(3);
    EXPECT_EQ(r->updates, 3);
    // One error per frame: a component that throws is not switched off but called again in the
    // next frame.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("broken"), std::string::npos);
    EXPECT_NE(errors[0].find("A"), std::string::npos);
}

TEST_F(EngineTest, DeactivatingParentDisablesChildrenAndReactivationEnablesAgain) {

    Entity* parent = runtime->createEntity("P");
    Entity* child = runtime->createEntity("C", parent);
    child->addComponent<Recorder>(&journal);
    frames(1);
    journal.clear();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays set while its parent is inactive, which is what lets it come back
    // when the parent does.
    EXPECT_TRUE(child->activeSelf());
    frames(1);
    parent->setActive(true);
    // Coming back repeats neither create nor start. The enable is recorded during setActive()
    // itself, as no frame runs after it, and the inactive frame adds no update.
    EXPECT_EQ(journal, (std::vector<std::string>{"disable", "enable"}));
}

TEST_F(EngineTest, ReparentKeepsWorldPlacementAndMirroring) {
    Entity* flipped = runtime->createEntity("Flipped");
    flipped->setLocalPosition({10, 0});
    flipped->setLocalScale({-1, 1});
    Entity* child = runtime->createEntity("Child", flipped);
    child->setLocalPosition({2, 1});
    // World x is 10 + (-1 * 2) = 8 and y is 0 + 1 = 1.
    EXPECT_EQ(child->position(), (engine::Vec2{8, 1}));  // negative x scale mirrors children
    // With true the world position is kept, so the local one becomes (8, 1). With false, below,
    // the local numbers are kept instead, which puts the child at world x 10 - 8 = 2.
    child->setParent(nullptr, true);
    EXPECT_EQ(child->position(), (engine::Vec2{8, 1}));
    child->setParent(flipped, false);
    EXPECT_EQ(child->localPosition(), (engine::Vec2{8, 1}));
    EXPECT_EQ(child->siblingIndex(), 0);
    Entity* second = runtime->createEntity("Second", flipped);
    // A new child goes to the end of the list, so this moves Second ahead of Child.
    second->setSiblingIndex(0);
    EXPECT_EQ(flipped->child(0), second);
    EXPECT_EQ(flipped->find("Child"), child);
}

TEST_F(EngineTest, PartsNamedByPathAreFoundBelowFirstThenFromTheSceneRoots) {
    Entity* panel = runtime->createEntity("Panel");
    Entity* ownText = runtime->createEntity("Text", panel);
    Entity* hud = runtime->createEntity("Hud");
    Entity* sceneText = runtime->createEntity("Text", hud);
    // Two entities are called Text; the one below the panel wins.
    EXPECT_EQ(panel->findHereOrInScene("Text"), ownText);
    // The panel has no Hud below it, so the path is tried again from the scene's roots.
    EXPECT_EQ(panel->findHereOrInScene("Hud/Text"), sceneText);
    EXPECT_EQ(panel->findHereOrInScene("Nowhere"), nullptr);
    EXPECT_EQ(panel->findHereOrInScene(""), nullptr);
}
