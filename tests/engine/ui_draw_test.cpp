/*
 * Renders UI into an offscreen picture and judges it by reading single pixels or counting bright
 * and dark ones. A test builds entities under the shared canvas, calls draw(), then samples with
 * canvasPixel(), which captures the frame on first use and keeps it until the next draw(). Any
 * change to a widget therefore needs another draw() before it can be seen. Plain colours over a
 * black background make the expected channel values easy to work out.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/render/camera2d.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_choice_list.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine_fixture.h"
#include "support/pixels.h"

using namespace engine;

namespace {

// UI drawn headless over a black world; pixel rows count from the top, canvas y from the bottom.
class UIDrawTest : public EngineTest {
protected:
    // The base class must run first because it provides the runtime. UISystem keeps its state in
    // statics, so it is reset before widgets are made, or an earlier test could leak into this
    // one.
    void SetUp() override {
        EngineTest::SetUp();
        UISystem::reset();
        renderer = Renderer::createOffscreen();
        renderer->attach(*runtime, false);
        runtime->createEntity("Camera")->addComponent<Camera2D>()->backgroundColor = {0, 0, 0, 1};
        canvas = runtime->createEntity("Canvas");
        canvas->addComponent<UICanvas>();
    }
    void TearDown() override {
        // The renderer is attached to the runtime, so it is let go before the base class tears the
        // runtime down.
        renderer.reset();
        EngineTest::TearDown();
    }
    // Takes r in canvas units even for a nested box. With anchors and pivot at the lower left
    // corner, the local position is that corner's offset from the parent's: x 150 under a parent
    // at x 100 becomes 50. The parent is expected to be unscaled.
    Entity* box(const std::string& name, Rect r, Color color, Entity* parent = nullptr) {
        Entity* e = runtime->createEntity(name, parent ? parent : canvas);
        auto* rect = e->addComponent<UIRect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->size = {r.width, r.height};
        const Rect p = uiRectOf(*e->parent());
        e->setLocalPosition({r.x - p.x, r.y - p.y});
        e->addComponent<UIImage>()->color = color;
        return e;
    }
    Rgb canvasPixel(int x, int canvasY) {
        if (!shot) shot = renderer->capture();
        // The picture is 720 rows high, so canvas y 0 is row 719 and y 60 is row 659.
        return PixelOf(shot->surface(), x, 719 - canvasY);
    }
    // The upper edges are exclusive, and only the red channel is tested, which is enough for white
    // on black.
    int litPixelsIn(Rect r) {
        int lit = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) lit += canvasPixel(x, y).r > 128;
        return lit;
    }
    void draw() {
        shot.reset();
        renderer->render();
    }

    std::unique_ptr<Renderer> renderer;
    Entity* canvas = nullptr;
    std::shared_ptr<Image> shot;
};

TEST_F(UIDrawTest, WidgetsDrawOverTheWorldWithCanvasYUp) {
    auto* sprite = runtime->createEntity("World")->addComponent<SpriteRenderer>();
    sprite->shape = SpriteRenderer::Shape::Square;
    sprite->size = {20, 12};
    sprite->color = {0, 0, 1, 1};
    box("Bar", {100, 50, 200, 40}, {1, 0, 0, 1});
    draw();
    EXPECT_EQ(canvasPixel(150, 60), (Rgb{255, 0, 0}));
    EXPECT_EQ(canvasPixel(150, 95), (Rgb{0, 0, 255})) << "above the bar, the world shows";
    // With y the wrong way up, the bar would cover canvas y 630 to 669 and this point would be
    // red.
    EXPECT_EQ(canvasPixel(150, 660), (Rgb{0, 0, 255})) << "the bar is near the bottom, not the top";
}

TEST_F(UIDrawTest, GroupOpacityMultipliesDownTheTree) {
    Entity* group = runtime->createEntity("Group", canvas);
    group->addComponent<UIGroup>()->alpha = 0.5f;
    Entity* inner = runtime->createEntity("Inner", group);
    inner->addComponent<UIGroup>()->alpha = 0.5f;
    box("Faded", {0, 0, 100, 100}, {1, 1, 1, 1}, inner);
    box("Half", {200, 0, 100, 100}, {1, 1, 1, 1}, group);
    draw();
    // White over black makes red the effective opacity: 0.5 * 0.5 * 255 is about 64, and a single
    // group gives about 128.
    EXPECT_NEAR(canvasPixel(50, 50).r, 64, 2);
    EXPECT_NEAR(canvasPixel(250, 50).r, 128, 2);
    group->getComponent<UIGroup>()->setOpacity(0.0f);
    draw();
    EXPECT_EQ(canvasPixel(250, 50), (Rgb{0, 0, 0}));
}

TEST_F(UIDrawTest, ScrollViewClipsItsContentToTheViewport) {
    // Fully transparent, so the view adds no colour of its own. It spans y 100 to 300, while the
    // content runs from 300 down to -500 and would cover y 90 if it weren't clipped.
    Entity* view = box("View", {100, 100, 300, 200}, {0, 0, 0, 0});
    view->addComponent<UIScrollView>()->contentHeight = 800;
    Entity* content = runtime->createEntity("Content", view);
    // Content spans the view's width and 800 down from its top: fill it all white.
    auto* fill = content->addComponent<UIImage>();
    fill->color = {1, 1, 1, 1};
    draw();
    EXPECT_EQ(canvasPixel(200, 150), (Rgb{255, 255, 255}));
    EXPECT_EQ(canvasPixel(200, 90), (Rgb{0, 0, 0})) << "content below the viewport is cut";
}

TEST_F(UIDrawTest, TextIsDrawnWhereItsAlignmentPutsIt) {
    struct Case {
        UIText::Alignment alignment;
        Rect inked;
        Rect empty;
    };
    // The label covers x 100 to 600 and y 100 to 400. Each case expects ink in its own corner and
    // none in the opposite one.
    const Case cases[] = {
        {UIText::Alignment::UpperLeft, {100, 350, 150, 50}, {450, 100, 150, 50}},
        {UIText::Alignment::LowerRight, {450, 100, 150, 50}, {100, 350, 150, 50}},
    };
    for (const Case& c : cases) {
        Entity* e = runtime->createEntity("Label", canvas);
        auto* r = e->addComponent<UIRect>();
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->size = {500, 300};
        e->setLocalPosition({100, 100});
        auto* text = e->addComponent<UIText>();
        text->text = "WWWW";
        text->fontSize = 40;
        text->alignment = c.alignment;
        draw();
        EXPECT_GT(litPixelsIn(c.inked), 100) << static_cast<int>(c.alignment);
        EXPECT_EQ(litPixelsIn(c.empty), 0) << static_cast<int>(c.alignment);
        // No frame runs between the cases, so the label has to go at once: left behind, its ink
        // would fall in the area the next case expects empty.
        runtime->destroyImmediate(e);
    }
}

TEST_F(UIDrawTest, ATextShadowKeepsWhiteTextReadableOnWhite) {
    box("Cloud", {100, 100, 500, 300}, {1, 1, 1, 1});
    Entity* e = runtime->createEntity("Label", canvas);
    auto* r = e->addComponent<UIRect>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->size = {500, 300};
    e->setLocalPosition({100, 100});
    auto* text = e->addComponent<UIText>();
    text->text = "WWWW";
    text->fontSize = 40;
    text->color = {1, 1, 1, 1};
    auto darkPixels = [&] {
        int dark = 0;
        // Stays 10 units inside the cloud so that the black background around it is never counted.
        for (int y = 110; y < 390; ++y)
            for (int x = 110; x < 590; ++x) dark += canvasPixel(x, y).r < 64;
        return dark;
    };
    draw();
    EXPECT_EQ(darkPixels(), 0) << "no shadow: white on white";
    text->shadow = {0, 0, 0, 1};
    draw();
    EXPECT_GT(darkPixels(), 50) << "the shadow shows under the text";
}

TEST_F(UIDrawTest, OpenChoiceListFloatsAboveLaterWidgets) {
    Entity* e = box("List", {100, 400, 300, 50}, {0, 0, 0, 0});
    auto* list = e->addComponent<UIChoiceList>();
    list->setOptions({"A", "B"});
    // Both colours are the same green, so the result doesn't depend on which row is highlighted.
    list->backgroundColor = {0, 1, 0, 1};
    list->highlightColor = {0, 1, 0, 1};
    box("Later", {100, 300, 300, 100}, {1, 0, 0, 1});
    draw();
    EXPECT_EQ(canvasPixel(380, 320), (Rgb{255, 0, 0}));
    list->setOpen(true);
    draw();
    // Rows open downwards at the list's own height of 50: A covers y 350 to 400 and B 300 to 350.
    // The point is in B, over a widget created after the list.
    EXPECT_EQ(canvasPixel(380, 320), (Rgb{0, 255, 0}));
}

}  // namespace
