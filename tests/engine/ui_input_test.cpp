/*
 * Drives the UI through UISystem's static entry points and checks which widget reacts. Pointer
 * calls take canvas coordinates and act at once, without a frame; handleEvent() is the path for
 * SDL events, which it first maps through a letterbox. Button handlers append to the fixture's
 * journal, so comparing it whole proves order, absence and repeats in one step. The canvas is 1280
 * by 720 with y up, and expected rectangles follow from that size. UISystem's state outlives a
 * test, so the fixture resets it on both sides.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/render/letterbox.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_blocker.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_choice_list.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text_field.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// A canvas per test; widgets are placed by their centre in canvas units.
class UITest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UISystem::reset();
        canvas = runtime->createEntity("Canvas");
        canvas->addComponent<UICanvas>();
    }
    void TearDown() override {
        // Runs while the runtime and its widgets still exist, so UISystem can drop what it holds
        // before they are torn down.
        UISystem::reset();
        EngineTest::TearDown();
    }

    // The pivot keeps its default, the middle, which is why the local position is the centre. The
    // offset is taken from the parent's current rectangle, so scale a parent only after its
    // children have been placed.
    Entity* element(const std::string& name, Vec2 centre, Vec2 size, Entity* parent = nullptr) {
        Entity* e = runtime->createEntity(name, parent ? parent : canvas);
        auto* r = e->addComponent<UIRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->size = size;
        // The parent's rectangle starts at its own corner: place relative to it.
        const Rect parentRect = uiRectOf(*e->parent());
        e->setLocalPosition(centre - Vec2{parentRect.x, parentRect.y});
        return e;
    }

    // The handlers outlive this call, so name is captured by value. The journal collects the
    // events of every button made here, and a test that replaces a handler loses that one entry.
    UIButton* button(const std::string& name, Vec2 centre, Vec2 size = {200, 80}, Entity* parent = nullptr) {
        Entity* e = element(name, centre, size, parent);
        e->addComponent<UIImage>();
        auto* b = e->addComponent<UIButton>();
        b->onPress = [this, name] { journal.push_back(name + ":press"); };
        b->onRelease = [this, name] { journal.push_back(name + ":release"); };
        b->onClick = [this, name] { journal.push_back(name + ":click"); };
        return b;
    }

    // Press and release at one spot with no move between, so it can never turn into a drag.
    void tap(Vec2 p, std::int64_t pointer = UISystem::kMousePointer) {
        UISystem::pointerDown(pointer, p);
        UISystem::pointerUp(pointer, p);
    }

    Entity* canvas = nullptr;
};

TEST_F(UITest, AnchorsPivotAndScalePlaceTheRectangle) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, size, position, scale;
        Rect expected;
    };
    // In the second case the anchor is the canvas corner (1280, 720); the offset puts the pivot at
    // (1260, 710), and taking off 200 by 80 gives (1060, 630). In the third the anchors span the
    // full width, so size is added to the span: 1280 - 40 = 1240. In the last the pivot is the
    // lower left corner, so scaling leaves (640, 360) in place and only the extent changes.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {1, 1}, {590, 335, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {200, 80}, {-20, -10}, {1, 1}, {1060, 630, 200, 80}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {-40, 100}, {0, 10}, {1, 1}, {20, 10, 1240, 100}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1, 1}, {0, 0, 1280, 720}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}, {2, 0.5f}, {640, 360, 200, 50}},
    };
    for (const Case& c : cases) {
        Entity* e = runtime->createEntity("E", canvas);
        auto* r = e->addComponent<UIRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->size = c.size;
        e->setLocalPosition(c.position);
        e->setLocalScale(c.scale);
        const Rect got = uiRectOf(*e);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(got.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(got.height, c.expected.height, 1e-3f);
    }
}

TEST_F(UITest, AScaleReachesEverythingBelowAboutTheScaledElementsPivot) {
    // A 400x200 panel centred on the canvas, with a 100x50 child whose centre is 100 right of
    // the panel's centre and a grandchild filling that child.
    Entity* panel = element("Panel", {640, 360}, {400, 200});
    Entity* child = element("Child", {740, 360}, {100, 50}, panel);
    Entity* grandchild = runtime->createEntity("Grandchild", child);
    grandchild->addComponent<UIRect>()->stretchToParent();
    struct Case {
        Vec2 panelScale, childScale;
        Rect child, grandchild;
    };
    // Third case: the child's centre moves from 100 to 200 right of the panel's, to x 840, and its
    // width is 100 * 2 * 0.5 = 100, so it starts at 790. Last case: a negative scale mirrors the
    // child to centre x 540, yet the rectangle keeps a positive width and starts at 490.
    const Case cases[] = {
        {{1, 1}, {1, 1}, {690, 335, 100, 50}, {690, 335, 100, 50}},
        {{0.5f, 0.5f}, {1, 1}, {665, 347.5f, 50, 25}, {665, 347.5f, 50, 25}},
        {{2, 1}, {0.5f, 2}, {790, 310, 100, 100}, {790, 310, 100, 100}},
        {{-1, 1}, {1, 1}, {490, 335, 100, 50}, {490, 335, 100, 50}},
    };
    for (const Case& c : cases) {
        panel->setLocalScale(c.panelScale);
        child->setLocalScale(c.childScale);
        // The grandchild has no scale of its own but must match the child exactly, which shows
        // that scales are carried down more than one level.
        for (auto [entity, expected] : {std::pair{child, c.child}, std::pair{grandchild, c.grandchild}}) {
            const Rect got = uiRectOf(*entity);
            EXPECT_NEAR(got.x, expected.x, 1e-3f) << entity->name();
            EXPECT_NEAR(got.y, expected.y, 1e-3f) << entity->name();
            EXPECT_NEAR(got.width, expected.width, 1e-3f) << entity->name();
            EXPECT_NEAR(got.height, expected.height, 1e-3f) << entity->name();
        }
    }
}

TEST_F(UITest, WhatAGroupScaledToNothingHoldsCannotBeTouched) {
    Entity* panel = element("Panel", {640, 360}, {400, 200});
    button("Open", {640, 360}, {200, 80}, panel);
    // A zero scale shrinks the button to a point at exactly the tapped position, so this is the
    // spot most likely to hit it by mistake.
    panel->setLocalScale({0, 0});
    tap({640, 360});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(UISystem::hitTest({640, 360}), nullptr);

    // Scaling back restores the layout, so a zero scale must not destroy any stored size or
    // position.
    panel->setLocalScale({1, 1});
    tap({640, 360});
    EXPECT_EQ(journal, (Events{"Open:press", "Open:release", "Open:click"}));
}

TEST_F(UITest, TapSendsPressReleaseClickInOrder) {
    button("Play", {640, 360});
    tap({650, 370});
    EXPECT_EQ(journal, (Events{"Play:press", "Play:release", "Play:click"}));
}

TEST_F(UITest, ReleaseAwayFromTheButtonReleasesWithoutClick) {
    button("Play", {640, 360});
    UISystem::pointerDown(UISystem::kMousePointer, {640, 360});
    // The button keeps the press while the pointer is elsewhere, but stops showing the pressed
    // colour.
    UISystem::pointerMove(UISystem::kMousePointer, {1000, 100});
    EXPECT_FALSE(runtime->find("Canvas/Play")->getComponent<UIButton>()->currentTint() ==
                 runtime->find("Canvas/Play")->getComponent<UIButton>()->pressedColor);
    // The release still goes to the button that took the press; a click also needs the pointer to
    // be over it at that moment.
    UISystem::pointerUp(UISystem::kMousePointer, {1000, 100});
    EXPECT_EQ(journal, (Events{"Play:press", "Play:release"}));
}

TEST_F(UITest, HitPaddingWidensOnlyWhereAsked) {
    auto* b = button("Jump", {640, 360}, {100, 100});
    b->hitPadding = {30, 30};
    button("Plain", {200, 200}, {100, 100});
    // The drawn box reaches 50 from its centre and the padded one 80, so 75 falls between the two.
    tap({640 + 75, 360});   // outside the drawn box, inside the padding
    tap({200 + 75, 200});   // same distance from the plain button
    EXPECT_EQ(journal, (Events{"Jump:press", "Jump:release", "Jump:click"}));
}

TEST_F(UITest, TopmostTargetTakesThePressAndLaterSiblingsAreOnTop) {
    button("Under", {640, 360});
    button("Over", {660, 360});
    // Under spans x 540 to 740 and Over 560 to 760: the first tap is on both, the second on Under
    // alone.
    tap({650, 360});
    tap({550, 360});
    EXPECT_EQ(journal, (Events{"Over:press", "Over:release", "Over:click", "Under:press", "Under:release", "Under:click"}));
}

TEST_F(UITest, NonInteractableButtonBlocksButDoesNothing) {
    button("Under", {640, 360});
    auto* over = button("Over", {640, 360});
    over->interactable = false;
    tap({640, 360});
    EXPECT_TRUE(journal.empty());
    // hitTest() still returns a button that is switched off. That is what keeps the press from
    // falling through to Under.
    EXPECT_EQ(UISystem::hitTest({640, 360}), over);
}

TEST_F(UITest, ButtonTurnedOffBetweenPressAndReleaseReleasesWithoutClick) {
    auto* b = button("Fire", {640, 360});
    UISystem::pointerDown(UISystem::kMousePointer, {640, 360});
    // The state at release counts, not the one at press: the button is told to let go but no
    // longer clicks.
    b->interactable = false;
    UISystem::pointerUp(UISystem::kMousePointer, {640, 360});
    EXPECT_EQ(journal, (Events{"Fire:press", "Fire:release"}));
}

TEST_F(UITest, HiddenWhileHeldStillHearsTheRelease) {
    auto* b = button("Left", {640, 360});
    UISystem::pointerDown(UISystem::kMousePointer, {640, 360});
    // A held button that vanishes must get its release, or whatever it controls would stay held.
    // The journal demands exactly one, with no click.
    b->entity().setActive(false);
    UISystem::pointerUp(UISystem::kMousePointer, {640, 360});
    EXPECT_EQ(journal, (Events{"Left:press", "Left:release"}));
}

TEST_F(UITest, DestroyedWhileHeldLetsGoOnceAndIsForgotten) {
    auto* b = button("Gone", {640, 360});
    UISystem::pointerDown(UISystem::kMousePointer, {640, 360});
    runtime->destroy(&b->entity());
    // The destroy has taken effect after this frame, so b must not be used from here on.
    frames(1);
    // UISystem must have forgotten the button by now. A second release in the journal would mean
    // it was still being tracked.
    UISystem::pointerUp(UISystem::kMousePointer, {640, 360});
    EXPECT_EQ(journal, (Events{"Gone:press", "Gone:release"}));
}

TEST_F(UITest, FingersAreFollowedApart) {
    button("Left", {200, 200});
    button("Fire", {1000, 200});
    // Each pointer id keeps its own pressed button, so the second press must not replace the
    // first, and lifting finger 1 must leave Fire held.
    UISystem::pointerDown(1, {200, 200});
    UISystem::pointerDown(2, {1000, 200});
    UISystem::pointerUp(1, {200, 200});
    UISystem::pointerUp(2, {1000, 200});
    EXPECT_EQ(journal, (Events{"Left:press", "Fire:press", "Left:release", "Left:click", "Fire:release", "Fire:click"}));
}

// One combination of the two group switches, with the journal expected after a tap where two
// buttons overlap.
struct GroupCase {
    const char* name;
    bool interactable;
    bool blocksTouches;
    Events expected;
};

class UIGroupTest : public UITest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UIGroupTest, GroupDecidesWhetherItsButtonsReactOrLetTouchesThrough) {
    const GroupCase& c = GetParam();
    button("Below", {640, 360});
    // Has no UIRect of its own, so its position and size play no part; only its group settings
    // matter.
    Entity* panel = runtime->createEntity("Panel", canvas);
    auto* group = panel->addComponent<UIGroup>();
    group->interactable = c.interactable;
    group->blocksTouches = c.blocksTouches;
    // Same place and size as Below but created later, so it gets the tap unless the group lets
    // touches through.
    button("Inside", {640, 360}, {200, 80}, panel);
    tap({640, 360});
    EXPECT_EQ(journal, c.expected);
}

// With blocksTouches off, the group's buttons are passed over whatever interactable says, so the
// last two cases expect the same events. The names become part of the test names, where GoogleTest
// accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIGroupTest,
    ::testing::Values(GroupCase{"normal", true, true, {"Inside:press", "Inside:release", "Inside:click"}},
                      GroupCase{"not_interactable_still_blocks", false, true, {}},
                      GroupCase{"passes_touches_through", true, false, {"Below:press", "Below:release", "Below:click"}},
                      GroupCase{"passes_even_when_off", false, false, {"Below:press", "Below:release", "Below:click"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UITest, NestedGroupOffSwitchesOffEverythingBelowIt) {
    Entity* outer = runtime->createEntity("Outer", canvas);
    outer->addComponent<UIGroup>()->interactable = false;
    Entity* inner = runtime->createEntity("Inner", outer);
    // Left at its defaults: an inner group that is on must not bring back what an outer one
    // switched off.
    inner->addComponent<UIGroup>();
    auto* b = button("Deep", {640, 360}, {200, 80}, inner);
    // The button's own interactable flag is still true; the answer comes from its ancestors, and
    // the tint follows that answer.
    EXPECT_FALSE(b->interactableInHierarchy());
    EXPECT_EQ(b->currentTint(), b->disabledColor);
    tap({640, 360});
    EXPECT_TRUE(journal.empty());
}

TEST_F(UITest, BlockerPanelStopsTouchesToWhatIsBelowAndReportsTaps) {
    button("Behind", {640, 360});
    Entity* popup = element("Popup", {640, 360}, {1280, 720});
    auto* blocker = popup->addComponent<UIBlocker>();
    blocker->onClick = [this] { journal.push_back("blocker:tap"); };
    // A child of the blocker lies above it, so the popup's own button stays usable while Behind is
    // covered.
    button("Ok", {640, 200}, {160, 60}, popup);
    tap({640, 360});
    tap({640, 200});
    EXPECT_EQ(journal, (Events{"blocker:tap", "Ok:press", "Ok:release", "Ok:click"}));
    // A corner with no button still counts as UI because the blocker fills the canvas. Once the
    // popup is hidden the same point is free again, so a bare canvas doesn't count.
    EXPECT_TRUE(UISystem::isPointerOverUI({10, 10}));
    popup->setActive(false);
    EXPECT_FALSE(UISystem::isPointerOverUI({10, 10}));
}

TEST_F(UITest, HigherCanvasIsAboveWhateverTheCreationOrder) {
    Entity* top = runtime->createEntity("Top");
    top->addComponent<UICanvas>()->sortOrder = 10;
    button("High", {640, 360}, {200, 80}, top);
    // Created later, which among siblings would put it on top; across canvases sortOrder decides
    // instead.
    Entity* late = runtime->createEntity("Late");
    late->addComponent<UICanvas>()->sortOrder = 0;
    button("Low", {640, 360}, {200, 80}, late);
    tap({640, 360});
    EXPECT_EQ(journal, (Events{"High:press", "High:release", "High:click"}));
}

TEST_F(UITest, ImagesOnlyTakeTouchesWhenTheyAreRaycastTargets) {
    button("Below", {640, 360});
    auto* cover = element("Cover", {640, 360}, {400, 400})->addComponent<UIImage>();
    // The cover is above the button, yet this tap goes through it. The second one is swallowed,
    // which is why the journal holds a single click.
    tap({640, 360});
    cover->raycastTarget = true;
    tap({640, 360});
    EXPECT_EQ(journal, (Events{"Below:press", "Below:release", "Below:click"}));
}

TEST_F(UITest, ScrollViewDragTakesOverAPressAndClampsToTheContent) {
    Entity* view = element("List", {640, 360}, {400, 300});
    auto* scroll = view->addComponent<UIScrollView>();
    // The view is 300 high, so the furthest offset is 1000 - 300 = 700.
    scroll->contentHeight = 1000;
    Entity* content = runtime->createEntity("Content", view);
    // Row 0 sits at the top of the content.
    Entity* row = runtime->createEntity("Row", content);
    auto* r = row->addComponent<UIRect>();
    r->anchorMin = r->anchorMax = {0.5f, 1};
    r->pivot = {0.5f, 1};
    r->size = {300, 80};
    auto* b = row->addComponent<UIButton>();
    b->onRelease = [this] { journal.push_back("row:release"); };
    b->onClick = [this] { journal.push_back("row:click"); };

    // The row hangs from the top of the content and covers y 430 to 510.
    const Vec2 onRow{640, 500};  // the viewport's top is at 510
    ASSERT_EQ(UISystem::hitTest(onRow), b);
    UISystem::pointerDown(UISystem::kMousePointer, onRow);
    UISystem::pointerMove(UISystem::kMousePointer, onRow + Vec2{0, 5});
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0.0f) << "small moves are still a press";
    // Far enough to become a drag: the scroll view takes the pointer over, so the row gets its
    // release early and no click follows. The offset is the full 150 from the press, with nothing
    // taken off for the small moves before the drag began.
    UISystem::pointerMove(UISystem::kMousePointer, onRow + Vec2{0, 150});
    UISystem::pointerUp(UISystem::kMousePointer, onRow + Vec2{0, 150});
    EXPECT_EQ(journal, (Events{"row:release"}));
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 150.0f);

    UISystem::pointerDown(UISystem::kMousePointer, {640, 300});
    // 2700 units of drag on top of the 150 already scrolled is stopped at the limit of 700.
    UISystem::pointerMove(UISystem::kMousePointer, {640, 3000});
    UISystem::pointerUp(UISystem::kMousePointer, {640, 3000});
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 700.0f);
    // The normalized position runs the other way from the offset: 1 is the top of the content and
    // 0 the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);

    EXPECT_TRUE(UISystem::scroll({640, 360}, 2.0f));
    // A positive wheel amount moves towards the top, so it lowers the offset.
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 700.0f - 2 * scroll->wheelStep);
    EXPECT_FALSE(UISystem::scroll({100, 100}, 1.0f)) << "the wheel outside the view does nothing";
    scroll->setVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0.0f);
}

TEST_F(UITest, ScrolledOutRowsCannotBeTouchedOutsideTheViewport) {
    Entity* view = element("List", {640, 360}, {400, 100});
    view->addComponent<UIScrollView>()->contentHeight = 600;
    Entity* content = runtime->createEntity("Content", view);
    Entity* row = runtime->createEntity("Row", content);
    auto* r = row->addComponent<UIRect>();
    r->anchorMin = r->anchorMax = {0.5f, 1};
    r->pivot = {0.5f, 1};
    r->size = {300, 300};  // reaches below the 100-unit viewport
    row->addComponent<UIButton>();
    // The viewport covers y 310 to 410 and the row 110 to 410. Both points are inside the row, but
    // 250 is below the viewport, so clipping applies to touches as well as to drawing.
    EXPECT_EQ(UISystem::hitTest({640, 380}), row->getComponent<UIButton>());
    EXPECT_EQ(UISystem::hitTest({640, 250}), nullptr);
}

TEST_F(UITest, SliderFollowsThePointerWithinItsRange) {
    auto* slider = element("Volume", {640, 360}, {440, 40})->addComponent<UISlider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> changes;
    slider->onValueChanged = [&](float v) { changes.push_back(v); };
    // The handle is 40 wide: its centre runs from x 440 to 840.
    UISystem::pointerDown(UISystem::kMousePointer, {640, 360});
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    UISystem::pointerMove(UISystem::kMousePointer, {2000, 360});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    // A quarter of the way, (540 - 440) / 400, gives 2.5. The pointer may return from far outside
    // because the slider keeps it until the release.
    UISystem::pointerMove(UISystem::kMousePointer, {540, 360});
    UISystem::pointerUp(UISystem::kMousePointer, {540, 360});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    slider->wholeNumbers = true;
    // Rounds to the nearest whole number, 3. The next call, with 3.2, rounds to 3 as well and so
    // reports no change.
    slider->setValue(2.6f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->setValue(3.2f);
    EXPECT_EQ(changes, (std::vector<float>{5.0f, 10.0f, 2.5f, 3.0f})) << "no event when the value stays";
}

TEST_F(UITest, ChoiceListOpensPicksAndShowsTheChosenText) {
    auto* list = element("Quality", {640, 500}, {300, 60})->addComponent<UIChoiceList>();
    list->setOptions({"Low", "High", "Ultra"});
    // The box covers y 470 to 530 and its rows open below it at the same height: 410 to 470, then
    // 350 to 410. This button sits exactly under the second row.
    button("Below", {640, 380}, {300, 60});
    std::vector<int> picked;
    list->onValueChanged = [&](int v) { picked.push_back(v); };
    EXPECT_EQ(list->captionText(), "Low");
    tap({640, 500});
    ASSERT_TRUE(list->isOpen());
    tap({640, 380});  // the second row covers the button below while open
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(list->captionText(), "High");
    EXPECT_EQ(picked, (std::vector<int>{1}));
    // The tap that picked High must not reach the button as well.
    EXPECT_TRUE(journal.empty());
    tap({640, 500});
    tap({100, 100});  // outside: closes without a pick
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(list->value(), 1);
    // The chosen index is still 1 here, so the caption has to cope with an index that no longer
    // has an option.
    list->setOptions({});
    EXPECT_EQ(list->captionText(), "");
}

TEST_F(UITest, TextFieldTakesTypedTextUpToItsLimit) {
    auto* field = element("Name", {640, 360}, {400, 60})->addComponent<UITextField>();
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit = [&](const std::string& t) { ended = t; };
    // The window has the canvas's own size, so mapping changes nothing and the test is only about
    // text.
    const Letterbox box = computeLetterbox(1280, 720);
    auto send = [&](SDL_Event e) { return UISystem::handleEvent(e, box, {1280, 720}); };
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ab");
    EXPECT_FALSE(send(text)) << "typing before the field is tapped goes nowhere";
    tap({640, 360});
    ASSERT_TRUE(field->isEditing());
    send(text);
    // A hex escape takes in every hex digit that follows, so the x is what ends the last one; a
    // letter from a to f there would become part of it.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA9\xC3\xA9xyz");  // "ééxyz"
    send(text);
    // The limit counts characters, not bytes: two plus three more fill it at 7 bytes, and y and z
    // are dropped.
    EXPECT_EQ(field->text, "ab\xC3\xA9\xC3\xA9x");
    EXPECT_EQ(utf8Length(field->text), 5u);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    // The first backspace removes x, the second an é of two bytes.
    send(key);
    send(key);
    EXPECT_EQ(field->text, "ab\xC3\xA9") << "backspace removes whole characters";
    key.key.keysym.sym = SDLK_RETURN;
    // Return ends the editing and hands over the final text; ended was not filled by the typing
    // itself.
    send(key);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(ended, "ab\xC3\xA9");
}

TEST_F(UITest, MouseAndFingerEventsAreMappedThroughTheLetterbox) {
    button("Play", {640, 360}, {100, 100});
    // The scale is 1080 / 720 = 1.5, which leaves 2560 - 1920 = 640 for two bars of 320. Window x
    // 1280 becomes (1280 - 320) / 1.5 = 640, the middle of the button.
    const Letterbox box = computeLetterbox(2560, 1080);  // canvas 1920 wide, 320 in
    auto send = [&](SDL_Event e) { return UISystem::handleEvent(e, box, {2560, 1080}); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 1280;
    down.button.y = 540;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(send(down));
    EXPECT_TRUE(send(up));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, so 0.5 is the same point as the mouse
    // press above.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    EXPECT_TRUE(send(finger));
    finger.type = SDL_FINGERUP;
    EXPECT_TRUE(send(finger));
    // A click on the bar beside the canvas hits nothing.
    down.button.x = 100;
    EXPECT_FALSE(send(down));
    // Touch-made mouse copies are ignored.
    down.button.x = 1280;
    down.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(send(down));
    EXPECT_EQ(journal, (Events{"Play:press", "Play:release", "Play:click", "Play:press", "Play:release", "Play:click"}));
}

TEST_F(UITest, KeyboardFocusMovesBetweenReachableButtonsAndSubmits) {
    button("Top", {640, 500});
    button("Left", {400, 300});
    button("Right", {880, 300});
    auto* off = button("Off", {640, 100});
    off->interactable = false;
    // With nothing focused yet, the first key picks a starting button instead of moving from one.
    UISystem::navigate(UISystem::Navigation::Down);
    ASSERT_NE(UISystem::focused(), nullptr);
    EXPECT_EQ(UISystem::focused()->entity().name(), "Top");
    // Left and Right are both 200 below Top and 240 to the side, so only the tie rule separates
    // them.
    UISystem::navigate(UISystem::Navigation::Down);
    EXPECT_EQ(UISystem::focused()->entity().name(), "Left") << "nearest below, ties read left to right";
    UISystem::navigate(UISystem::Navigation::Right);
    EXPECT_EQ(UISystem::focused()->entity().name(), "Right");
    // Off lies below but is switched off, so the focus stays where it is and isn't lost.
    UISystem::navigate(UISystem::Navigation::Down);
    EXPECT_EQ(UISystem::focused()->entity().name(), "Right") << "nothing reachable below";
    UISystem::navigate(UISystem::Navigation::Next);
    EXPECT_EQ(UISystem::focused()->entity().name(), "Top") << "next wraps around";
    // Sends the same three events as a tap, so handlers needn't know whether a key or a pointer
    // was used.
    EXPECT_TRUE(UISystem::submit());
    EXPECT_EQ(journal, (Events{"Top:press", "Top:release", "Top:click"}));

    // A blocker over everything leaves nothing to focus.
    element("Modal", {640, 360}, {1280, 720})->addComponent<UIBlocker>();
    // The buttons are still switched on but can't be reached by touch, so the keyboard mustn't
    // reach them either. The focus held by Top is dropped, and submit() then reports that it did
    // nothing.
    UISystem::navigate(UISystem::Navigation::Next);
    EXPECT_EQ(UISystem::focused(), nullptr);
    EXPECT_FALSE(UISystem::submit());
}

TEST_F(UITest, NavigationKeysAreIgnoredWhenTurnedOff) {
    button("Only", {640, 360});
    UISystem::setNavigationEnabled(false);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_TAB;
    // False tells the caller that the UI made no use of the key, and no button gains focus from
    // it.
    EXPECT_FALSE(UISystem::handleEvent(key, computeLetterbox(1280, 720), {1280, 720}));
    EXPECT_EQ(UISystem::focused(), nullptr);
}

TEST_F(UITest, HandlerFailureIsLoggedAndTheRestStillRuns) {
    auto* b = button("Bad", {640, 360});
    // Replaces the journal entry for the release, so only press and click can appear. The click
    // comes after the failing handler and must still be sent.
    b->onRelease = [] { throw std::runtime_error("boom"); };
    tap({640, 360});
    EXPECT_EQ(journal, (Events{"Bad:press", "Bad:click"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(UITest, MenusComeFromSceneData) {
    nlohmann::json scene = nlohmann::json::parse(R"({"entities":[{"name":"Menu","components":[{"type":"UICanvas"}],
        "children":[{"name":"Start","position":[0,-100],"components":[
            {"type":"UIRect","anchorMin":[0.5,1],"anchorMax":[0.5,1],"pivot":[0.5,1],"size":[300,90]},
            {"type":"UIImage","color":[0.2,0.6,0.2,1]},{"type":"UIButton","hitPadding":[10,10]}],
          "children":[{"name":"Label","components":[{"type":"UIText","text":"Start","alignment":"MiddleCenter"}]}]}]}]})");
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson("Menu", scene));
    Entity* start = runtime->find("Menu/Start");
    ASSERT_NE(start, nullptr);
    const Rect r = uiRectOf(*start);
    // The anchor is the top middle of the canvas, (640, 720). Moving 100 down puts the top edge at
    // 620, and the size of 300 by 90 leads to the corner (490, 530).
    EXPECT_EQ(r, (Rect{490, 530, 300, 90}));
    // 5 units below the drawn edge at 530 but inside the padding of 10, so the hit shows that
    // hitPadding was read from the scene.
    EXPECT_EQ(UISystem::hitTest({640, 525}), start->getComponent<UIButton>());
}

}  // namespace
