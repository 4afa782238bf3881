// The tutorial's hints: the manager and its registered display, the stage's pointer over the
// controls, the world map's pointer and cover, and the zones of the tutorial stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/app/constants_manager.h"
#include "game/stage/input_tutorial_component.h"
#include "game/stage/menu_tutorial_component.h"
#include "game/stage/tutorial_components.h"
#include "game/stage/tutorial_manager.h"
#include "game/stage/tutorial_trigger_component.h"
#include "support/log_capture.h"
#include "support/world_setup.h"

namespace {

// A display that writes down what it is asked.
class RecordingHints : public engine::Component, public IInputTutorialComponent {
public:
    // The kind is written as its enum number, which the expected lists below rely on: Jump gives
    // "show 1" and Ladder "show 2".
    void ShowTutorial(EnumTutorial kind) override { asked.push_back("show " + std::to_string(static_cast<int>(kind))); }
    void HideTutorial(EnumTutorial kind) override { asked.push_back("hide " + std::to_string(static_cast<int>(kind))); }
    std::vector<std::string> asked;
};

// Runs the tutorial components in a runtime built by hand, without loading a scene. The helpers
// create the canvas widgets, zones and bodies, and the tests then step frames and look at the
// pointer or at the recorded requests.
class TutorialTest : public ::testing::Test {
protected:
    // Capturing starts before registration so that problems there are recorded too. The layers are
    // set before any test builds a zone or body, since those look their layers up by name.
    void SetUp() override {
        UsePackagedAssets();
        CaptureProblems(errors);
        ResetTimeAndLayers(PhysicsLayers::Game);
        RegisterComponents(RegisterTutorialComponents);
        TutorialManager::ResetForTests();
        runtime = std::make_unique<engine::Runtime>();
        // Without gravity the bodies stay where setPosition puts them, so the overlaps depend only
        // on the coordinates in each test.
        runtime->physics().setGravity({0, 0});
    }
    // The runtime goes first, so components are destroyed while the manager and the log capture
    // are still in place. Only then is the manager cleared for the next test.
    void TearDown() override {
        runtime.reset();
        TutorialManager::ResetForTests();
        StopCapturingLog();
        engine::Paths::reset();
    }

    // A widget of `size` at `position` from the parent's `anchor` corner (0..1 on each axis).
    engine::Entity* widget(const std::string& name, engine::Entity* parent, engine::Vec2 anchor, engine::Vec2 position,
                           engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f}) {
        engine::Entity* e = runtime->createEntity(name, parent);
        auto* rect = e->addComponent<engine::UIRect>();
        // Equal anchors pin the widget to one point of its parent, so its size is exactly `size`
        // and does not stretch with the canvas.
        rect->anchorMin = rect->anchorMax = anchor;
        rect->pivot = pivot;
        rect->size = size;
        e->setLocalPosition(position);
        return e;
    }
    // The tip of the pointer (its pivot) on the canvas.
    static engine::Vec2 tipOf(const engine::Entity& pointer) {
        // The rectangle starts at its lower left corner, so the pivot's share of the size is added
        // to it. For the 70 by 80 pointer with pivot (0.36, 0) the tip lies 25.2 units right of
        // the left edge, on the bottom edge.
        const engine::Rect r = engine::uiRectOf(pointer);
        const engine::Vec2 pivot = pointer.getComponent<engine::UIRect>()->pivot;
        return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    }
    static bool near(engine::Vec2 a, engine::Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

    // The tutorial stage's hint as the scene lays it out: anchors over controls in both
    // bottom corners, and a pointer with its tip at its bottom.
    InputTutorialComponent* stageHint() {
        engine::Entity* hint = runtime->createEntity("Tutorial Hint");
        hint->addComponent<engine::UICanvas>();
        engine::Entity* anchors = widget("Anchors", hint, {0, 0}, {0, 0}, {0, 0});
        // With anchorMin left at (0, 0) this stretches Anchors over the whole canvas. Otherwise it
        // would be a point of zero size, and the children anchored at (1, 0) would sit at the
        // bottom left corner and not the bottom right.
        anchors->getComponent<engine::UIRect>()->anchorMax = {1, 1};
        widget("Run", anchors, {0, 0}, {300, 160}, {10, 10});
        widget("Jump", anchors, {1, 0}, {-120, 200}, {10, 10});
        widget("Ladder", anchors, {1, 0}, {-120, 230}, {10, 10});
        widget("Shoot", anchors, {1, 0}, {-300, 160}, {10, 10});
        widget("Pointer", hint, {0, 0}, {0, 0}, {70, 80}, {0.36f, 0.0f});
        // Added last, so that the pointer and anchors it works with already exist when it starts.
        return hint->addComponent<InputTutorialComponent>();
    }

    // Colliders take their shape when enabled, so the parts are set up before the entity is.
    engine::Entity* zone(EnumTutorial kind, engine::Vec2 at) {
        engine::Entity* z = runtime->createEntity("Zone " + std::to_string(static_cast<int>(kind)));
        z->setActive(false);
        // The index is dereferenced without a check, so the layer must be one of those SetUp
        // installed.
        z->setLayer(*engine::Layers::indexOf("Trigger"));
        z->setPosition(at);
        z->addComponent<engine::RigidBody2D>()->bodyType = engine::BodyType::Static;
        auto* box = z->addComponent<engine::BoxCollider2D>();
        box->isTrigger = true;
        // The box reaches 2 units to each side of its centre, so a zone at x 0 covers -2 to 2.
        box->size = {4, 4};
        z->addComponent<TutorialTriggerComponent>()->enumTutorial = kind;
        z->setActive(true);
        return z;
    }
    // Both the player and the enemy are built here and share the Player layer. Only the tag tells
    // them apart, which is what the zone has to go by.
    engine::Entity* body(const std::string& tag, engine::Vec2 at) {
        engine::Entity* b = runtime->createEntity(tag + " Body");
        b->setActive(false);
        b->setTag(tag);
        b->setLayer(*engine::Layers::indexOf("Player"));
        b->setPosition(at);
        // Kept upright, the body always reaches 0.4 units to each side of its position, and the
        // overlap sums in the tests hold.
        b->addComponent<engine::RigidBody2D>()->fixedRotation = true;
        b->addComponent<engine::BoxCollider2D>()->size = {0.8f, 1.6f};
        b->setActive(true);
        return b;
    }

    // Filled by the log capture until TearDown stops it.
    std::vector<std::string> errors;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(TutorialTest, TheManagerForwardsToTheDisplayCreatedLastAndDropsADestroyedOne) {
    TutorialManager::ShowTutorial(EnumTutorial::Run);  // nothing registered: dropped
    auto* first = runtime->createEntity("First")->addComponent<RecordingHints>();
    auto* second = runtime->createEntity("Second")->addComponent<RecordingHints>();
    // Registering replaces the display held so far. The manager has one at a time, so the first
    // hears nothing after the second is set.
    TutorialManager::SetInputTutorialComponent(engine::Ref<IInputTutorialComponent>(first));
    TutorialManager::SetInputTutorialComponent(engine::Ref<IInputTutorialComponent>(second));
    TutorialManager::ShowTutorial(EnumTutorial::Jump);
    TutorialManager::HideTutorial(EnumTutorial::Jump);
    EXPECT_TRUE(first->asked.empty());
    EXPECT_EQ(second->asked, (std::vector<std::string>{"show 1", "hide 1"}));

    // Destroying the display in use leaves the manager with none. It does not fall back to the
    // first, which still exists and must stay silent.
    runtime->destroy(&second->entity());
    runtime->runFrames(1);
    EXPECT_FALSE(TutorialManager::HasInputTutorialComponent());
    TutorialManager::ShowTutorial(EnumTutorial::Shoot);  // the display is gone: dropped, no crash
    EXPECT_TRUE(first->asked.empty());
}

// The hint is never handed to the manager here: it registers itself once the runtime has run a
// frame. Each kind must then put the pointer's tip on the centre of the anchor with the matching
// name.
TEST_F(TutorialTest, TheStagePointerGoesOverTheControlOfEachHint) {
    InputTutorialComponent* hint = stageHint();
    runtime->runFrames(1);
    engine::Entity* pointer = hint->entity().find("Pointer");
    EXPECT_FALSE(pointer->activeSelf()) << "hidden until a zone asks";
    EXPECT_TRUE(TutorialManager::HasInputTutorialComponent());

    struct Case {
        EnumTutorial kind;
        const char* anchor;
    };
    for (const Case& c : {Case{EnumTutorial::Run, "Run"}, Case{EnumTutorial::Jump, "Jump"},
                          Case{EnumTutorial::Ladder, "Ladder"}, Case{EnumTutorial::Shoot, "Shoot"}}) {
        SCOPED_TRACE(c.anchor);
        TutorialManager::ShowTutorial(c.kind);
        EXPECT_TRUE(pointer->activeSelf());
        // The expected point comes from the laid-out anchor and not from fixed numbers, so it
        // holds for whatever size the canvas has.
        const engine::Vec2 anchor = engine::uiRectOf(*hint->entity().find(std::string("Anchors/") + c.anchor)).center();
        EXPECT_TRUE(near(tipOf(*pointer), anchor)) << tipOf(*pointer).x << "," << tipOf(*pointer).y;
        TutorialManager::HideTutorial(EnumTutorial::WorldSelect);  // any kind hides it
        EXPECT_FALSE(pointer->activeSelf());
    }
    // A hint is shown first so that the next request has something to hide. With the pointer
    // already hidden, ignoring the unknown kind would pass as well.
    TutorialManager::ShowTutorial(EnumTutorial::Run);
    TutorialManager::ShowTutorial(EnumTutorial::WorldSelect);  // the map's hint is not shown here
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_TRUE(errors.empty());
}

// No hint is requested, so the pulse is checked while the pointer is hidden: its scale keeps
// moving whether or not it is shown.
TEST_F(TutorialTest, TheHintPointersPulseForever) {
    InputTutorialComponent* hint = stageHint();
    engine::Entity* pointer = hint->entity().find("Pointer");
    runtime->runFrames(1);  // started
    std::vector<float> tops;
    for (int pulse = 0; pulse < 5; ++pulse) {
        runtime->runFrames(12);  // 0.2 s up
        // The peaks are kept and compared after the loop, so five pulses, 120 frames or 2 seconds,
        // must all reach the same height without fading or drifting.
        tops.push_back(pointer->localScale().x);
        runtime->runFrames(12);  // 0.2 s down
        EXPECT_NEAR(pointer->localScale().x, 1.0f, 0.05f) << "pulse " << pulse;
    }
    for (float top : tops) EXPECT_NEAR(top, 1.2f, 0.05f);
}

TEST_F(TutorialTest, TheMapHintShowsPointerAndCoverForTheStageChoiceOnly) {
    engine::Entity* root = runtime->createEntity("Menu Tutorial");
    root->addComponent<engine::UICanvas>();
    engine::Entity* cover = widget("Cover", root, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    engine::Entity* pointer = widget("Pointer", root, {0.5f, 0.5f}, {0, 0}, {70, 80}, {0.36f, 0.0f});
    // The stage button has no parent and so lies outside the hint's own entity, which means the
    // target has to be found by name across the scene.
    engine::Entity* stage = widget("First Stage", nullptr, {0, 0}, {250, 300}, {90, 90});
    auto* hint = root->addComponent<MenuTutorialComponent>();
    // Set before the first frame, so the name is there when the component starts.
    hint->pointerTarget = "First Stage";
    runtime->runFrames(1);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_FALSE(cover->activeSelf());

    // The four kinds that belong to the stage must leave the map's pointer hidden, even though
    // this display is the one registered.
    for (EnumTutorial other : {EnumTutorial::Run, EnumTutorial::Jump, EnumTutorial::Ladder, EnumTutorial::Shoot}) {
        TutorialManager::ShowTutorial(other);
        EXPECT_FALSE(pointer->activeSelf());
    }
    TutorialManager::ShowTutorial(EnumTutorial::WorldSelect);
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_TRUE(near(tipOf(*pointer), engine::uiRectOf(*stage).center()));
    // Unlike the stage's hint, which hides for any kind, the map's hint gives way only to its own.
    TutorialManager::HideTutorial(EnumTutorial::Run);  // not its hint
    EXPECT_TRUE(pointer->activeSelf());
    TutorialManager::HideTutorial(EnumTutorial::WorldSelect);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_FALSE(cover->activeSelf());
}

// Zones meet the player through the physics world, as in the tutorial stage.
TEST_F(TutorialTest, AZoneShowsItsHintWhileThePlayerIsInIt) {
    auto* hints = runtime->createEntity("Hints")->addComponent<RecordingHints>();
    TutorialManager::SetInputTutorialComponent(engine::Ref<IInputTutorialComponent>(hints));
    zone(EnumTutorial::Jump, {0, 0});
    // At x 10 the player is well clear of the zone, whose edge is at 2, so the first check sees
    // only the enemy.
    engine::Entity* player = body(ConstantsManager::PlayerTag, {10, 0});
    body("Enemy", {0, 0});  // not the player: ignored
    runtime->runFrames(2);
    EXPECT_TRUE(hints->asked.empty());

    player->setPosition({0.5f, 0});
    // The player overlaps the zone for more than one frame, yet one "show" is expected: the
    // request is sent on entering and not repeated while inside.
    runtime->runFrames(2);
    EXPECT_EQ(hints->asked, (std::vector<std::string>{"show 1"}));
    player->setPosition({10, 0});
    runtime->runFrames(2);
    EXPECT_EQ(hints->asked, (std::vector<std::string>{"show 1", "hide 1"}));
}

// The zones cover x -2 to 2 and 1 to 5, and the player reaches 0.4 to each side. At -1.5 it
// touches the first only, at 1.5 (1.1 to 1.9) both, and at 4 (3.6 to 4.4) the second only. Leaving
// the first sends a hide for Run, and the stage's hint obeys a hide of any kind, so the pointer
// goes although the player still stands in the Jump zone.
TEST_F(TutorialTest, WalkingOutOfAZoneHidesThePointerEvenAfterALaterZoneShowedIt) {
    InputTutorialComponent* hint = stageHint();
    engine::Entity* pointer = hint->entity().find("Pointer");
    zone(EnumTutorial::Run, {0, 0});
    zone(EnumTutorial::Jump, {3, 0});  // overlaps the first between x 1 and 2
    engine::Entity* player = body(ConstantsManager::PlayerTag, {-1.5f, 0});
    runtime->runFrames(2);
    ASSERT_TRUE(pointer->activeSelf());
    player->setPosition({1.5f, 0});  // in both: the later zone's hint
    runtime->runFrames(2);
    ASSERT_TRUE(pointer->activeSelf());
    player->setPosition({4.0f, 0});  // out of the first zone only
    runtime->runFrames(2);
    EXPECT_FALSE(pointer->activeSelf());
}

// A player hidden in a zone (dying, then respawning elsewhere) has left it: the hint goes.
TEST_F(TutorialTest, APlayerHiddenInsideAZoneHasLeftIt) {
    auto* hints = runtime->createEntity("Hints")->addComponent<RecordingHints>();
    TutorialManager::SetInputTutorialComponent(engine::Ref<IInputTutorialComponent>(hints));
    // The trigger itself is kept so that its own view of the player can be checked beside the
    // requests it sends.
    auto* zoneTrigger = zone(EnumTutorial::Ladder, {0, 0})->getComponent<TutorialTriggerComponent>();
    engine::Entity* player = body(ConstantsManager::PlayerTag, {0, 0});
    runtime->runFrames(2);
    ASSERT_TRUE(zoneTrigger->HasPlayer());

    // The player does not move here. Deactivating it must count as leaving, or the hint would stay
    // up through the death.
    player->setActive(false);
    runtime->runFrames(2);
    EXPECT_FALSE(zoneTrigger->HasPlayer());
    EXPECT_EQ(hints->asked, (std::vector<std::string>{"show 2", "hide 2"}));

    // Moved while still inactive, so it never comes back to life inside the zone. The list must
    // stay as it was, with no second hide for a zone already left.
    player->setPosition({20, 0});  // respawned away from the zone
    player->setActive(true);
    runtime->runFrames(2);
    EXPECT_EQ(hints->asked, (std::vector<std::string>{"show 2", "hide 2"}));

    // Destroyed inside the zone: gone as well.
    player->setPosition({0, 0});
    runtime->runFrames(2);
    ASSERT_TRUE(zoneTrigger->HasPlayer());
    // The zone must let go of a destroyed player as well, and send the hide that matches the
    // second show.
    runtime->destroy(player);
    runtime->runFrames(2);
    EXPECT_FALSE(zoneTrigger->HasPlayer());
    EXPECT_EQ(hints->asked, (std::vector<std::string>{"show 2", "hide 2", "show 2", "hide 2"}));
}

}  // namespace
