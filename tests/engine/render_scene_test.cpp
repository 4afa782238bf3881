/*
 * Tests what the renderer puts on the canvas by drawing small scenes off screen and reading single
 * pixels back. A test adds components to the runtime, sets their fields, calls draw and then
 * probes points with at. With the default camera one world unit is 64 pixels, the view centre is
 * pixel (640, 360) and y goes up in the world but down in the picture, which is where the offsets
 * in the checks come from. Sprites from an atlas use a small picture written into the test's own
 * folder.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/entity.h"
#include "engine/platform/paths.h"
#include "engine/render/camera2d.h"
#include "engine/render/image.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/point_light_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine_fixture.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

using namespace engine;

namespace {

// Compares channel by channel, leaving room for the rounding that blending and lighting bring;
// unblended colours are compared exactly instead.
bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Renders the test's runtime headless and reads pixels of the 1280 x 720 canvas.
class RenderTest : public EngineTest {
protected:
    // The asset path must be set before a sprite looks for its atlas. The atlas library is static
    // and several tests write an atlas called "duo" into their own folder, so it is cleared to
    // keep one test's atlas from serving another.
    void SetUp() override {
        EngineTest::SetUp();
        folder.emplace("render_test");
        dir = folder->path();
        std::filesystem::create_directories(dir / "art");
        Paths::setAssetsPath(dir.string());
        Paths::setPersistentDataPath((dir / "data").string());
        SpriteAtlasLibrary::clear();
        renderer = Renderer::createOffscreen();
        renderer->attach(*runtime, false);
        camera = runtime->createEntity("Camera")->addComponent<Camera2D>();
        camera->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        // The renderer is attached to the runtime, so it goes before the base class takes the
        // runtime down. The folder goes last, after whatever may still use its files.
        renderer.reset();
        EngineTest::TearDown();
        SpriteAtlasLibrary::clear();
        folder.reset();
    }
    Rgb at(int x, int y) {
        // The captured image is kept in a member so that its surface stays alive while the pixel
        // is read.
        frame = renderer->capture();
        return PixelOf(frame->surface(), x, y);
    }
    void draw() { renderer->render(); }

    // Makes a plain coloured square that needs no art on disk; position and size are in world
    // units. The pointer is returned so that a test can change layer, order or opacity before
    // drawing.
    SpriteRenderer* square(const std::string& name, Vec2 position, Color color, Vec2 size = {1, 1}) {
        auto* s = runtime->createEntity(name)->addComponent<SpriteRenderer>();
        s->shape = SpriteRenderer::Shape::Square;
        s->size = size;
        s->color = color;
        s->entity().setPosition(position);
        return s;
    }

    // A 4 x 2 atlas: left half red, right half blue; sprite "half" is all of it with its
    // pivot at the left edge's middle.
    void writeTwoColourAtlas() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
        SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        // A gtest ASSERT returns from the function it stands in, which is why this helper must
        // return void.
        ASSERT_EQ(IMG_SavePNG(s, (dir / "art" / "duo.png").c_str()), 0);
        SDL_FreeSurface(s);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before an atlas lookup can read it.
        std::ofstream(dir / "art" / "duo.json") << R"({"image":"duo.png","pixelsPerUnit":4,
            "sprites":{"half":{"x":0,"y":0,"w":4,"h":2,"pivot":[0,1]}},
            "animations":{"blink":{"frames":["half","half"],"fps":5,"loop":false}}})";
    }

    // Optional so that the folder can be made in SetUp and removed at a chosen point of TearDown.
    std::optional<TempFolder> folder;
    std::filesystem::path dir;
    std::unique_ptr<Renderer> renderer;
    Camera2D* camera = nullptr;
    std::shared_ptr<Image> frame;
};

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// The square spans 640 - 32 = 608 to 672 across and 328 to 392 down. The probes sit one or two
// pixels to either side of those edges, so a wrong size or an offset of a few pixels shows up.
TEST_F(RenderTest, SquareOfOneUnitCoversSixtyFourPixelsAroundTheCanvasCentre) {
    square("Red", {0, 0}, {1, 0, 0, 1});
    draw();
    struct Probe {
        int x, y;
        Rgb expected;
    };
    for (const Probe& p : {Probe{640, 360, kRed}, Probe{609, 329, kRed}, Probe{670, 390, kRed}, Probe{606, 360, kBlack},
                           Probe{674, 360, kBlack}, Probe{640, 326, kBlack}, Probe{640, 394, kBlack}}) {
        EXPECT_EQ(at(p.x, p.y), p.expected) << p.x << "," << p.y;
    }
}

TEST_F(RenderTest, WorldYGoesUpAndTheCameraPositionShiftsTheView) {
    square("High", {0, 2}, {0, 1, 0, 1});
    camera->entity().setPosition({-3, 0});
    draw();
    // 3 units right of the view centre and 2 up: 192 and 128 pixels.
    EXPECT_EQ(at(640 + 192, 360 - 128), kGreen);
    // The square would be here if the camera's position were ignored.
    EXPECT_EQ(at(640, 360 - 128), kBlack);
}

TEST_F(RenderTest, OrthographicSizeSetsTheScale) {
    // The size is half the visible height in units: 720 / (2 x 2.8125) = 128 pixels per unit. Half
    // the square is then 64 pixels, so offset 60 is inside and 68 outside.
    camera->orthographicSize = 2.8125f;  // twice the zoom: 128 pixels per unit
    square("Red", {0, 0}, {1, 0, 0, 1});
    draw();
    EXPECT_EQ(at(640 + 60, 360), kRed);
    EXPECT_EQ(at(640 + 68, 360), kBlack);
}

struct SortCase {
    const char* name;
    const char* firstLayer;
    int firstOrder;
    const char* secondLayer;
    int secondOrder;
    Rgb visible;
};

// RenderTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RenderSortTest : public RenderTest, public ::testing::WithParamInterface<SortCase> {};

// Both squares cover the same spot, the first red and the second blue, so the colour at the centre
// names the one drawn last.
TEST_P(RenderSortTest, LayerThenOrderThenCreationDecideWhatIsOnTop) {
    const SortCase& c = GetParam();
    auto* first = square("First", {0, 0}, {1, 0, 0, 1});
    first->sortingLayer = c.firstLayer;
    first->orderInLayer = c.firstOrder;
    auto* second = square("Second", {0, 0}, {0, 0, 1, 1});
    second->sortingLayer = c.secondLayer;
    second->orderInLayer = c.secondOrder;
    draw();
    EXPECT_EQ(at(640, 360), c.visible);
}

// The layer is compared first, then the order within it, then creation: Foreground at -10 still
// covers Default at 100, and a full tie goes to the later sprite.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSortTest,
    ::testing::Values(SortCase{"later_wins_a_tie", "Default", 0, "Default", 0, kBlue},
                      SortCase{"higher_order_wins", "Default", 5, "Default", 0, kRed},
                      SortCase{"layer_beats_order", "Foreground", -10, "Default", 100, kRed},
                      SortCase{"background_is_below", "Default", 0, "Background", 50, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, OpacityAndTintBlendWithWhatIsBehind) {
    square("Back", {0, 0}, {0, 0, 1, 1});
    auto* front = square("Front", {0, 0}, {1, 0, 0, 1});
    front->setOpacity(0.5f);
    draw();
    // Half of the red over the blue leaves about 255 x 0.5 in each of the two channels.
    EXPECT_TRUE(near(at(640, 360), {128, 0, 127}, 3)) << at(640, 360);
}

TEST_F(RenderTest, OpaqueArtIsCopiedWhenFullyOpaqueAndStillBlendsWhenFaded) {
    // Ten units wide, so it reaches 320 pixels to each side and lies behind both of the other
    // squares.
    square("Grey", {0, 0}, {0.5f, 0.5f, 0.5f, 1}, {10, 10});
    square("Solid", {-2, 0}, {1, 0, 0, 1});
    square("Faded", {2, 0}, {1, 0, 0, 0.5f});
    draw();
    EXPECT_EQ(at(640 - 128, 360), kRed);
    // Half red over grey 128 gives 128 / 2 + 255 / 2 = 191 for red and 128 / 2 = 64 for the
    // others. A plain copy would show full red here.
    EXPECT_TRUE(near(at(640 + 128, 360), {191, 64, 64}, 3)) << at(640 + 128, 360);
}

TEST_F(RenderTest, DisabledAndInactiveSpritesAreNotDrawn) {
    auto* a = square("A", {0, 0}, {1, 0, 0, 1});
    auto* b = square("B", {3, 0}, {1, 0, 0, 1});
    // Two separate switches are covered: the component's own on A and the whole entity's on B.
    a->setEnabled(false);
    b->entity().setActive(false);
    draw();
    EXPECT_EQ(at(640, 360), kBlack);
    EXPECT_EQ(at(640 + 192, 360), kBlack);
    b->entity().setActive(true);
    draw();
    EXPECT_EQ(at(640 + 192, 360), kRed);
}

// The sprite is 64 pixels wide and starts at the pivot, red for the first 32 and blue for the
// rest, so offsets 10 and 50 each land in one half.
TEST_F(RenderTest, AtlasSpriteUsesItsPivotAndNegativeScaleMirrorsIt) {
    writeTwoColourAtlas();
    auto* s = runtime->createEntity("Duo")->addComponent<SpriteRenderer>();
    s->atlas = "duo";
    s->sprite = "half";
    draw();
    // 4 art pixels per unit: the sprite is 1 x 0.5 units, its left edge on the pivot.
    EXPECT_EQ(at(640 + 10, 360), kRed);
    EXPECT_EQ(at(640 + 50, 360), kBlue);
    EXPECT_EQ(at(640 - 10, 360), kBlack);

    s->entity().setLocalScale({-1, 1});
    draw();
    // Mirrored about the pivot: it now reaches left, red stays next to the pivot.
    EXPECT_EQ(at(640 - 10, 360), kRed);
    EXPECT_EQ(at(640 - 50, 360), kBlue);
    EXPECT_EQ(at(640 + 10, 360), kBlack);
}

TEST_F(RenderTest, ParentWithNegativeScaleMirrorsChildSprites) {
    writeTwoColourAtlas();
    Entity* parent = runtime->createEntity("Facing");
    parent->setLocalScale({-1, 1});
    auto* s = runtime->createEntity("Body", parent)->addComponent<SpriteRenderer>();
    s->atlas = "duo";
    s->sprite = "half";
    draw();
    // The child has no scale of its own, so blue on the left can come only from the parent's
    // mirroring.
    EXPECT_EQ(at(640 - 50, 360), kBlue);
}

TEST_F(RenderTest, MissingAtlasOrSpriteDrawsNothingAndIsReportedOnce) {
    auto* a = runtime->createEntity("A")->addComponent<SpriteRenderer>();
    a->atlas = "nothing";
    a->sprite = "x";
    writeTwoColourAtlas();
    auto* b = runtime->createEntity("B")->addComponent<SpriteRenderer>();
    b->atlas = "duo";
    b->sprite = "unknown";
    draw();
    // The second draw meets the same two problems again, so a renderer that reported them per
    // frame would leave four errors instead of two.
    draw();
    EXPECT_EQ(at(640, 360), kBlack);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("nothing"), std::string::npos);
    EXPECT_NE(errors[1].find("unknown"), std::string::npos);
}

TEST_F(RenderTest, ScreenshotIsAnOpaquePngOfTheCanvas) {
    square("Red", {0, 0}, {1, 0, 0, 1});
    auto* faint = square("Faint", {5, 0}, {0, 1, 0, 0.4f});
    (void)faint;
    const auto file = dir / "shot.png";
    // No draw comes before this, so savePng has to render the scene itself.
    ASSERT_TRUE(renderer->savePng(file.string()));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 1280);
    EXPECT_EQ(loaded->h, 720);
    EXPECT_EQ(PixelOf(loaded, 640, 360), kRed);
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, so px[3]
    // below is the alpha.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows are pitch bytes apart, which may exceed the width times 4. Column 640 + 320 is the
    // middle of the faint square, 5 units right of the centre.
    const auto* px = static_cast<const Uint8*>(rgba->pixels) + 360 * rgba->pitch + (640 + 320) * 4;
    EXPECT_EQ(px[3], 255) << "alpha of a translucent sprite's pixel";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

TEST_F(RenderTest, ScreenshotToAnUnwritablePlaceFailsWithAnError) {
    EXPECT_FALSE(renderer->savePng((dir / "no" / "such" / "dir" / "x.png").string()));
    EXPECT_FALSE(errors.empty());
}

// Grey 0.25 is about 64 per channel, and the red light raises only the red, which stops at 255.
// The radii are 32 and 128 pixels, so offset 80 lies in the falloff and 140 beyond the light.
TEST_F(RenderTest, PointLightAddsMostAtItsCentreAndNothingBeyondItsRadius) {
    square("Grey", {0, 0}, {0.25f, 0.25f, 0.25f, 1}, {10, 10});
    auto* light = runtime->createEntity("Light")->addComponent<PointLight2D>();
    light->color = {1, 0, 0, 1};
    light->innerRadius = 0.5f;
    light->outerRadius = 2.0f;
    draw();
    const Rgb centre = at(640, 360), middle = at(640 + 80, 360), outside = at(640 + 140, 360);
    EXPECT_TRUE(near(centre, {255, 64, 64}, 4)) << centre;
    EXPECT_GT(middle.r, 70);
    EXPECT_LT(middle.r, centre.r);
    EXPECT_TRUE(near(outside, {64, 64, 64}, 2)) << outside;
}

TEST_F(RenderTest, PointLightWithASoftEdgeFadesEvenWhenItsInnerRadiusReachesTheOuter) {
    square("Grey", {0, 0}, {0.25f, 0.25f, 0.25f, 1}, {10, 10});
    auto* light = runtime->createEntity("Light")->addComponent<PointLight2D>();
    light->color = {1, 0, 0, 1};
    // Equal radii leave no falloff between them, so a fade can come only from the soft edge.
    light->innerRadius = light->outerRadius = 2.0f;
    light->softEdge = 0.5f;
    draw();
    // The fade begins at 1.5 units, or 96 pixels: offset 32 is in the full light and 110 in the
    // fading rim.
    const Rgb inside = at(640 + 32, 360), rim = at(640 + 110, 360);
    EXPECT_TRUE(near(inside, {255, 64, 64}, 4)) << inside;
    EXPECT_GT(rim.r, 64);
    EXPECT_LT(rim.r, 160) << "the last quarter of the radius fades toward the edge";
}

TEST_F(RenderTest, TilemapDrawsItsRowsTopFirst) {
    writeTwoColourAtlas();
    auto* map = runtime->createEntity("Map")->addComponent<TilemapRenderer>();
    map->atlas = "duo";
    map->setTile(0, 1, "half");
    map->setTile(2, 0, "half");
    EXPECT_EQ(map->tileAt(0, 1), "half");
    // An empty cell and a position outside the map both give an empty string, so callers need no
    // bounds check before asking.
    EXPECT_EQ(map->tileAt(1, 1), "");
    EXPECT_EQ(map->tileAt(-1, 99), "");
    draw();
    // Cell (0, 1) is one unit up, (2, 0) two units right; each pivots at its left middle.
    EXPECT_EQ(at(640 + 10, 360 - 64), kRed);
    EXPECT_EQ(at(640 + 128 + 10, 360), kRed);
    EXPECT_EQ(at(640 + 10, 360), kBlack);
}

// The legend explains "#" but not "?", so the load must fail as a whole with a message that
// mentions the legend, rather than leave a silent gap in the map.
TEST_F(RenderTest, TilemapFromSceneDataRejectsCharactersOutsideTheLegend) {
    writeTwoColourAtlas();
    nlohmann::json scene = {{"entities",
                             {{{"name", "Map"},
                               {"components",
                                {{{"type", "TilemapRenderer"}, {"atlas", "duo"}, {"legend", {"#=half"}}, {"rows", {"#?"}}}}}}}}};
    std::string error;
    EXPECT_FALSE(runtime->scenes().loadSceneFromJson("Tiles", scene, &error));
    EXPECT_NE(error.find("legend"), std::string::npos) << error;
}

}  // namespace
