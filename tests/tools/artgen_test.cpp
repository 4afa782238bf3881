/*
 * Exercises the sprite-art tools at two levels. The first tests hand short art sources to `build`,
 * which parses them against one small fixed palette and packs them into atlases in memory, then
 * read back pixels, pivots, named points and animations, or go through `errorOf` to compare the
 * message of a rejected source. Drawing, noise, rectangle packing and the JSON form are checked in
 * the same in-memory way. The last group builds nothing: it reads the atlas files already in the
 * assets folder, so those must have been generated before the tests run. There it checks that
 * sprites fit their images and that the names and sizes listed here are present.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/artgen/atlas.h"
#include "tools/artgen/atlas_packer.h"
#include "tools/artgen/draw_ops.h"
#include "tools/artgen/sprite_builder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using namespace artgen;

namespace {

// These must stay equal to the colours in `kPalette`, because pixels are compared exactly: #c80000
// is 200,0,0 since c8 is 200, and #0a0a0a is 10,10,10. Changing one side alone breaks the pixel
// tests.
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kDark{10, 10, 10, 255};
constexpr Rgba kRed{200, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 200, 255};
constexpr Rgba kGreen{0, 200, 0, 255};

// Most lines give a symbol, a name and a colour; the `sky` line has no symbol and repeats blue's
// value, so both forms are parsed in each build. The remark after red checks that a second # on a
// line starts a comment while the first still belongs to the colour.
const char* kPalette = R"(
. clear #00000000
K outline #0a0a0a
r red #c80000   # a comment after a colour
b blue #0000c8
g green #00c800
sky #0000c8
)";

// Keeps the palette, the parsed document and the packed atlases of one build together. The lookups
// return references into `atlases`, so a test has to hold the `Built` in a variable for as long as
// it uses an atlas or sprite taken from it.
struct Built {
    Palette palette;
    ArtDocument document;
    std::vector<Atlas> atlases;

    // An unknown name throws instead of returning a null or empty atlas, so a misspelt name ends
    // the test with that name in the message and callers can use the result directly.
    const Atlas& atlas(const std::string& name) const {
        for (const auto& a : atlases)
            if (a.name == name) return a;
        throw std::runtime_error("no atlas " + name);
    }
    const AtlasSprite& sprite(const std::string& atlasName, const std::string& name) const {
        for (const auto& s : atlas(atlasName).sprites)
            if (s.name == name) return s;
        throw std::runtime_error("no sprite " + name);
    }
    // A pixel of a packed sprite, in the sprite's own coordinates.
    Rgba pixel(const std::string& atlasName, const std::string& name, int x, int y) const {
        // Adds the sprite's place in the sheet to x and y, so tests don't depend on where the
        // packer put it. The coordinates are not checked against the sprite's own size: x equal to
        // `rect.w` reads the sheet beyond the sprite.
        const auto& s = sprite(atlasName, name);
        return atlas(atlasName).image.at(s.rect.x + x, s.rect.y + y);
    }
};

Built build(const std::string& source) {
    Built built;
    built.palette = Palette::parse(kPalette, "palette.txt");
    built.document.addSource(source, "test.art");
    built.atlases = buildAtlases(built.palette, built.document);
    return built;
}

// Turns a build into text that can be compared. Only `ArtError` is caught, so an exception of
// another type still fails the test, and "no error" contains none of the expected fragments, so a
// source that builds without complaint fails its case too.
std::string errorOf(const std::string& source) {
    try {
        build(source);
    } catch (const ArtError& error) {
        return error.what();
    }
    return "no error";
}

// True when the rectangles share pixels or lie closer than `gap` on both axes. With gap 1, a
// rectangle at x 1 and 16 wide ends before 17: a neighbour in the same rows at x 17 counts as
// overlapping (17 < 18), one at x 18 does not. Being apart on one axis is enough.
bool overlaps(const PixelRect& a, const PixelRect& b, int gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

}  // namespace

// ---- building sprites from text

TEST(ArtgenSprites, GridSwapMirrorAndOffsetReachThePackedAtlas) {
    // The base is 3 wide and 2 high with its pivot at y 2, the bottom edge, one past the last row.
    // Pivots may therefore lie on an edge and not only on a pixel.
    const auto built = build(R"(
atlas things
swap Blue r=b
sprite thing/base
pivot 1 2
point muzzle 2 0
grid
rr.
r.g
end
derive thing/blue from thing/base swap Blue
derive thing/mirrored from thing/base mirror
derive thing/bob from thing/base offset 0 1
)");
    // Grid pixels land in the atlas as drawn.
    EXPECT_EQ(built.pixel("things", "thing/base", 0, 0), kRed);
    EXPECT_EQ(built.pixel("things", "thing/base", 2, 0), kClear);
    EXPECT_EQ(built.pixel("things", "thing/base", 2, 1), kGreen);
    // A swap changes only the swapped colour.
    EXPECT_EQ(built.pixel("things", "thing/blue", 0, 0), kBlue);
    EXPECT_EQ(built.pixel("things", "thing/blue", 2, 1), kGreen);
    // Mirroring moves pixels, the pivot and the named points with the picture.
    EXPECT_EQ(built.pixel("things", "thing/mirrored", 2, 0), kRed);
    EXPECT_EQ(built.pixel("things", "thing/mirrored", 0, 1), kGreen);
    // Pixels and positions mirror differently. In a picture 3 wide, pixel column x goes to 2 - x,
    // so red moves from 0 to 2. The pivot and points go to 3 - x: the pivot from 1 to 2 and the
    // muzzle from 2 to 1. Using one formula for both would shift a mirrored sprite by a pixel.
    const auto& mirrored = built.sprite("things", "thing/mirrored");
    EXPECT_EQ(mirrored.pivot, (IntPoint{2, 2}));
    EXPECT_EQ(mirrored.points.at("muzzle"), (IntPoint{1, 0}));
    // An offset moves the picture down against its pivot: same pixels, pivot one row higher.
    const auto& bob = built.sprite("things", "thing/bob");
    EXPECT_EQ(bob.pivot, (IntPoint{1, 1}));
    EXPECT_EQ(built.pixel("things", "thing/bob", 0, 0), kRed);
}

TEST(ArtgenSprites, OutlineGrowsTheSpriteAndTrimKeepsThePivotOnTheSamePixel) {
    const auto built = build(R"(
atlas things
sprite dot outline trim
pivot 2 4
grid
.....
..r..
.....
.....
end
)");
    // The outline adds a pixel on each side, making the 5x4 grid 7x6, with red at (3,2) and the
    // pivot at (3,5). Trimming then drops two columns on the left and one row on top, which leaves
    // red at (1,1) and the pivot at (1,4).
    const auto& dot = built.sprite("things", "dot");
    // One red pixel with a four-sided outline: a 3x3 plus shape.
    EXPECT_EQ(dot.rect.w, 3);
    EXPECT_EQ(dot.rect.h, 3);
    EXPECT_EQ(built.pixel("things", "dot", 1, 1), kRed);
    EXPECT_EQ(built.pixel("things", "dot", 1, 0), kDark);
    EXPECT_EQ(built.pixel("things", "dot", 0, 1), kDark);
    EXPECT_EQ(built.pixel("things", "dot", 0, 0), kClear);  // no diagonal corners
    // The red pixel sat at (2,1) with the pivot at (2,4); after outline (+1) and trim it sits
    // at (1,1), so the pivot must be at (1,4) to keep the same distance.
    EXPECT_EQ(dot.pivot, (IntPoint{1, 4}));
}

TEST(ArtgenSprites, DerivedSpriteStartsFromThePictureBeforeTheOutline) {
    // `b` names the swap Blue a line before it is defined, so swaps have to be resolved after the
    // whole source is read. Were `b` made from the outlined `a`, a second ring would make it 5
    // wide instead of 3.
    const auto built = build(R"(
atlas things
set outline on
sprite a
grid
r
end
derive b from a swap Blue
swap Blue r=b
)");
    // Both have exactly one outline ring, and the swapped copy has no red left over.
    EXPECT_EQ(built.sprite("things", "a").rect.w, 3);
    EXPECT_EQ(built.sprite("things", "b").rect.w, 3);
    EXPECT_EQ(built.pixel("things", "b", 1, 1), kBlue);
}

TEST(ArtgenSprites, LoopsAndExpressionsUnrollIntoSprites) {
    // The paired loop gives i and dy together, not every combination: 0:0 makes f_1 with no offset
    // and 1:2 makes f_3 moved down by 2. With the outer loop over A and B that is four sprites.
    // The range 0..2 includes both ends and makes r_0, r_1 and r_2.
    const auto built = build(R"(
atlas things
sprite base
pivot 0 0
grid
r
end
for kind in A B
  for i:dy in 0:0 1:2
    derive $kind/f_$(i*2+1) from base offset 0 $dy
  endfor
endfor
for i in 0..2
  derive r_$i from base
endfor
anim hold fps 12 once A/f_1*2 A/f_3 B/f_3
anim spin r_0..2 r_1..0
)");
    EXPECT_EQ(built.sprite("things", "A/f_1").pivot, (IntPoint{0, 0}));
    // The base pivot is (0,0) and `f_3` is offset down by 2, so the pivot's y becomes 0 - 2. A
    // pivot may be negative, above the picture.
    EXPECT_EQ(built.sprite("things", "B/f_3").pivot, (IntPoint{0, -2}));
    const auto& animations = built.atlas("things").animations;
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[0].name, "hold");
    // `A/f_1*2` holds a frame by listing it twice, so the frame list is already expanded and one
    // entry lasts one frame at the given fps.
    EXPECT_EQ(animations[0].frames, (std::vector<std::string>{"A/f_1", "A/f_1", "A/f_3", "B/f_3"}));
    EXPECT_FALSE(animations[0].loop);
    EXPECT_DOUBLE_EQ(animations[0].fps, 12);
    // Ranges count up or down; an animation loops at 10 fps unless told otherwise.
    EXPECT_EQ(animations[1].frames, (std::vector<std::string>{"r_0", "r_1", "r_2", "r_1", "r_0"}));
    EXPECT_TRUE(animations[1].loop);
    EXPECT_DOUBLE_EQ(animations[1].fps, 10);
}

TEST(ArtgenSprites, BuildingBlocksAreNotPacked) {
    const auto built = build(R"(
atlas things
sprite _part
grid
r
end
derive whole from _part
)");
    // The leading underscore keeps `_part` out of the atlas, yet it can still be derived from.
    // Checking the count as well as the name catches a block that is packed beside the sprite made
    // from it.
    ASSERT_EQ(built.atlases.size(), 1u);
    ASSERT_EQ(built.atlas("things").sprites.size(), 1u);
    EXPECT_EQ(built.atlas("things").sprites[0].name, "whole");
}

TEST(ArtgenSprites, MistakesAreReportedWithFileAndLine) {
    struct Case {
        const char* what;
        const char* source;
        // Only a fragment of the message, searched for anywhere in it. Where it begins with
        // test.art and a number, the reported line is part of what is tested.
        const char* expected;
    };
    const Case cases[] = {
        {"unknown grid symbol", "atlas a\nsprite s\ngrid\nrz\nend\n", "test.art:4: 'z' is not a palette symbol"},
        {"ragged grid", "atlas a\nsprite s\ngrid\nrr\nr\nend\n", "test.art:5: grid row is 1 wide"},
        {"missing end", "atlas a\nsprite s\ngrid\nrr\n", "test.art:2: sprite 's' has no 'end'"},
        {"sprite before atlas", "sprite s\ngrid\nr\nend\n", "test.art:1: 's' comes before any 'atlas' line"},
        {"duplicate name", "atlas a\nsprite s\ngrid\nr\nend\nderive s from s\n", "test.art:6: sprite 's' is already defined"},
        {"derive from nothing", "atlas a\nderive s from ghost\n", "test.art:2: unknown sprite 'ghost'"},
        {"derive cycle", "atlas a\nderive x from y\nderive y from x\n", "is made from itself"},
        {"unknown swap", "atlas a\nsprite s swap Nope\ngrid\nr\nend\n", "test.art:2: unknown swap 'Nope'"},
        {"swap to unknown symbol", "atlas a\nswap S r=z\nsprite s swap S\ngrid\nr\nend\n", "'z', which is not a palette symbol"},
        {"swap like itself", "atlas a\nswap S like S\nsprite s swap S\ngrid\nr\nend\n", "is 'like' itself"},
        {"bad expression", "atlas a\ndraw d size 4 4\nrect 0 0 2+ 2 r\nend\n", "test.art:3: '2+' is not a number"},
        {"unknown colour", "atlas a\ndraw d size 4 4\nfill purple\nend\n", "test.art:3: 'purple' is not a palette colour"},
        {"unknown draw command", "atlas a\ndraw d size 4 4\nsplat 1 2\nend\n", "test.art:3: unknown drawing command 'splat'"},
        {"draw without size", "atlas a\ndraw d\nfill r\nend\n", "needs 'size <w> <h>'"},
        {"unknown variable", "atlas a\nderive $what from x\n", "test.art:2: unknown variable '$what'"},
        {"loop without end", "atlas a\nfor i in 1 2\nderive s$i from x\n", "test.art:2: 'for' without its 'endfor'"},
        {"loop item shape", "atlas a\nfor i:j in 1:2 3\nendfor\n", "item '3' needs 2 values"},
        {"frame missing", "atlas a\nsprite s\ngrid\nr\nend\nanim go s ghost\n", "test.art:6: frame 'ghost' is not a sprite"},
        {"frame in other atlas", "atlas a\nsprite s\ngrid\nr\nend\natlas b\nsprite t\ngrid\nr\nend\nanim go t s\n",
         "frame 's' is in atlas 'a', not 'b'"},
        {"frame is a building block", "atlas a\nsprite _s\ngrid\nr\nend\nanim go _s\n", "is a building block"},
        {"nine-slice trimmed", "atlas a\nsprite s border 1 1 1 1 trim\ngrid\nr\nend\n", "cannot be trimmed"},
        {"unknown option", "atlas a\nsprite s sparkle\ngrid\nr\nend\n", "test.art:2: unknown option 'sparkle'"},
    };
    for (const auto& c : cases)
        EXPECT_NE(errorOf(c.source).find(c.expected), std::string::npos)
            << c.what << ": got '" << errorOf(c.source) << "'";
}

TEST(ArtgenSprites, PaletteMistakesAreReported) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // In the two duplicate cases only the symbol or only the name repeats, so each is tested by
    // itself, and the expected line is that of the second use. The value #c8000 has five digits
    // instead of six. The $ is refused as a symbol; art sources use it to start a variable, as in
    // `$kind`.
    const Case cases[] = {
        {"r red #c80000\nr rose #c80001\n", "palette.txt:2: palette symbol 'r' is used twice"},
        {"r red #c80000\ns red #c80001\n", "palette.txt:2: palette name 'red' is used twice"},
        {"r red #c8000\n", "palette.txt:1: '#c8000' is not a #rrggbb"},
        {"rr red #c80000\n", "palette.txt:1: palette symbol 'rr' must be one character"},
        {"$ cash #c80000\n", "cannot be a palette symbol"},
    };
    for (const auto& c : cases) {
        // Stays as it is when parsing succeeds, and matches no expected text, so a palette that is
        // wrongly accepted fails below.
        std::string message = "no error";
        try {
            Palette::parse(c.text, "palette.txt");
        } catch (const ArtError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.text << " -> " << message;
    }
}

// ---- drawing commands

TEST(ArtgenDrawing, ShapesFillTheExpectedPixels) {
    // `stamped` uses `small` before that sprite is defined, so stamps too must not depend on the
    // order of the source. The canvases are 8x8, 1x16, 6x6 and 8x8, and the coordinates below
    // count on them staying untrimmed.
    const auto built = build(R"(
atlas d
draw disc size 8 8
circle 4 4 3 r
end
draw grad size 1 16
vgradient 0 0 1 16 r b
end
draw stamped size 6 6
stamp small center
end
sprite small
grid
rg
end
draw tri size 8 8
poly b 0 0 8 0 0 8
end
)");
    // A disc centred on a pixel corner is symmetric both ways.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The centre (4,4) is the corner shared by pixels 3 and 4, so column x pairs with 7 -
            // x: 3 with 4, and 0 with 7. A circle filled by testing pixel corners instead of
            // centres would come out lopsided and fail.
            EXPECT_EQ(built.pixel("d", "disc", x, y), built.pixel("d", "disc", 7 - x, y)) << x << "," << y;
            EXPECT_EQ(built.pixel("d", "disc", x, y), built.pixel("d", "disc", x, 7 - y)) << x << "," << y;
        }
    EXPECT_EQ(built.pixel("d", "disc", 4, 4), kRed);
    EXPECT_EQ(built.pixel("d", "disc", 0, 0), kClear);
    // A dithered gradient only ever uses its stop colours, starting with the first and ending with the last.
    for (int y = 0; y < 16; ++y) {
        const Rgba p = built.pixel("d", "grad", 0, y);
        EXPECT_TRUE(p == kRed || p == kBlue) << y;
    }
    EXPECT_EQ(built.pixel("d", "grad", 0, 0), kRed);
    EXPECT_EQ(built.pixel("d", "grad", 0, 15), kBlue);
    // Stamping centres a sprite's pixels in the canvas.
    EXPECT_EQ(built.pixel("d", "stamped", 2, 2), kRed);
    EXPECT_EQ(built.pixel("d", "stamped", 3, 2), kGreen);
    // The polygon fills the upper-left half and leaves the far corner clear.
    EXPECT_EQ(built.pixel("d", "tri", 1, 1), kBlue);
    EXPECT_EQ(built.pixel("d", "tri", 7, 7), kClear);
}

TEST(ArtgenDrawing, BackdropStripsTileWithoutASeam) {
    // Parallax layers repeat side by side, so the skyline's two ends must meet.
    for (const char* command : {"ridge 20 12 7 r", "ridge 20 12 3 r 1 sharp", "bumps 20 6 10 5 r"}) {
        // `notrim` keeps the full 64x40 canvas, so that columns 0 and 63 are the strip's real ends
        // and y is measured from the canvas top.
        const auto built = build(std::string("atlas d\ndraw strip size 64 40 notrim\n") + command + "\nend\n");
        // Gives the row of the first pixel in a column that is not clear, counting from the top,
        // or 40, one past the last row, when the whole column is clear.
        auto top = [&](int x) {
            for (int y = 0; y < 40; ++y)
                if (!built.pixel("d", "strip", x, y).isClear()) return y;
            return 40;
        };
        // When the strip repeats, column 63 stands next to column 0 of the following copy. They
        // are neighbours and not the same column, so a step of up to 2 pixels is accepted as
        // ordinary slope.
        EXPECT_LE(std::abs(top(0) - top(63)), 2) << command;
    }
}

TEST(ArtgenDrawing, NoiseIsTheSameOnEveryRun) {
    EXPECT_EQ(hashNoise(7, 3, 4), hashNoise(7, 3, 4));
    // Changing the first argument alone must change the value here, so that the noise depends on
    // it and not just on the other two.
    EXPECT_NE(hashNoise(7, 3, 4), hashNoise(8, 3, 4));
    // The result must lie from 0 up to but not including 1, even with a negative argument, where a
    // remainder that kept its sign would fall below 0.
    EXPECT_GE(hashNoise(1, -5, 9), 0.0);
    EXPECT_LT(hashNoise(1, -5, 9), 1.0);
}

// ---- packing

TEST(ArtgenPacker, RectsNeverTouchAndStayInside) {
    // The sets go from a single sprite, through equal squares, to long strips beside a single
    // pixel and small odd sizes, so that rows or gaps of different shapes have to be filled.
    const std::vector<std::vector<PackRequest>> sets = {
        {{"a", 16, 16}},
        {{"a", 16, 16}, {"b", 16, 16}, {"c", 16, 16}, {"d", 16, 16}, {"e", 16, 16}},
        {{"wide", 320, 90}, {"tall", 4, 200}, {"dot", 1, 1}, {"mid", 24, 28}, {"mid2", 24, 28}},
        {{"z", 3, 7}, {"y", 7, 3}, {"x", 5, 5}, {"w", 1, 9}, {"v", 9, 1}, {"u", 2, 2}, {"t", 6, 4}},
    };
    for (const auto& requests : sets) {
        const auto packed = packRects(requests, 1);
        // The checks below index `packed.rects` by request, so the count must match first, and the
        // rectangles must come back in the order of the requests whatever order they were placed
        // in.
        ASSERT_EQ(packed.rects.size(), requests.size());
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const auto& r = packed.rects[i];
            EXPECT_EQ(r.w, requests[i].width);
            EXPECT_EQ(r.h, requests[i].height);
            // One clear pixel between each sprite and the sheet's edge.
            EXPECT_GE(r.x, 1);
            EXPECT_GE(r.y, 1);
            EXPECT_LE(r.x + r.w + 1, packed.width);
            EXPECT_LE(r.y + r.h + 1, packed.height);
            for (std::size_t j = i + 1; j < requests.size(); ++j)
                EXPECT_FALSE(overlaps(r, packed.rects[j], 1)) << requests[i].name << " / " << requests[j].name;
        }
        // The same input packs the same way every time.
        EXPECT_EQ(packRects(requests, 1).rects, packed.rects);
    }
}

TEST(ArtgenAtlas, JsonDescribesEverySprite) {
    const auto built = build(R"(
atlas things
sprite panel border 1 2 1 2 pivot 0 0
grid
rrr
rbr
rrr
end
anim blink fps 4 panel panel
)");
    // The source gives neither a scale nor `once`, so the 16 pixels per unit and the `loop` value
    // of true checked below are defaults. The uneven border 1 2 1 2 would show two neighbouring
    // sides being exchanged.
    const auto json = atlasJson(built.atlas("things"));
    EXPECT_EQ(json["image"], "things.png");
    EXPECT_EQ(json["pixelsPerUnit"], 16);
    const auto& panel = json["sprites"]["panel"];
    EXPECT_EQ(panel["w"], 3);
    EXPECT_EQ(panel["h"], 3);
    EXPECT_EQ(panel["pivot"], nlohmann::json::array({0, 0}));
    EXPECT_EQ(panel["border"], nlohmann::json::array({1, 2, 1, 2}));
    EXPECT_EQ(json["animations"]["blink"]["frames"], nlohmann::json::array({"panel", "panel"}));
    EXPECT_EQ(json["animations"]["blink"]["fps"], 4.0);
    EXPECT_EQ(json["animations"]["blink"]["loop"], true);
}

// ---- the game's generated atlases

namespace {

const std::filesystem::path kArtDir = std::filesystem::path(QUILLFIRE_TEST_ASSETS_DIR) / "art";

// Reads each .json file directly in the art folder and keys it by file name without extension, so
// soldier.json is found as `soldier`. A folder that doesn't exist, or a file that isn't valid
// JSON, throws and fails the calling test.
std::map<std::string, nlohmann::json> loadGeneratedAtlases() {
    std::map<std::string, nlohmann::json> atlases;
    for (const auto& entry : std::filesystem::directory_iterator(kArtDir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        atlases[entry.path().stem().string()] = nlohmann::json::parse(in);
    }
    return atlases;
}

}  // namespace

TEST(ArtgenGenerated, EverySpriteLiesInsideItsImage) {
    const auto atlases = loadGeneratedAtlases();
    // Without this, a folder that exists but holds no atlases would let the loops below run zero
    // times and the test pass.
    ASSERT_FALSE(atlases.empty()) << "no atlases in " << kArtDir;
    for (const auto& [name, json] : atlases) {
        const auto imagePath = kArtDir / json.at("image").get<std::string>();
        int width = 0, height = 0, channels = 0;
        // `stbi_info` reads the image's size without decoding its pixels, which is all the bounds
        // checks need. It returns 0 for a file it cannot open or recognise, and then the sizes
        // would be meaningless, so the test stops.
        ASSERT_TRUE(stbi_info(imagePath.string().c_str(), &width, &height, &channels)) << imagePath;
        EXPECT_EQ(json.at("pixelsPerUnit"), 16) << name;
        std::vector<PixelRect> rects;
        for (const auto& [spriteName, s] : json.at("sprites").items()) {
            const PixelRect r{s.at("x"), s.at("y"), s.at("w"), s.at("h")};
            EXPECT_GE(r.x, 1) << spriteName;
            EXPECT_GE(r.y, 1) << spriteName;
            EXPECT_GT(r.w, 0) << spriteName;
            EXPECT_GT(r.h, 0) << spriteName;
            EXPECT_LE(r.x + r.w, width) << spriteName;
            EXPECT_LE(r.y + r.h, height) << spriteName;
            rects.push_back(r);
        }
        // Each pair is compared once, starting at i + 1, because `overlaps` gives the same answer
        // either way round and a sprite would overlap itself.
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(overlaps(rects[i], rects[j], 1)) << name << ": sprites " << i << " and " << j;
        // Frames are names that are looked up among the sprites of the same atlas, so a frame
        // belonging to another atlas fails here even though its sprite exists.
        for (const auto& [animName, anim] : json.at("animations").items()) {
            EXPECT_GT(anim.at("fps").get<double>(), 0) << animName;
            for (const auto& frame : anim.at("frames"))
                EXPECT_TRUE(json.at("sprites").contains(frame.get<std::string>())) << animName << ": " << frame;
        }
    }
}

TEST(ArtgenGenerated, TheGameFindsArtForEveryItemKind) {
    // The resource registry has no fallback picture, so every key must have its art.
    const auto atlases = loadGeneratedAtlases();
    // The atlas is looked for first because `at` throws on a missing key; this way a missing atlas
    // is reported as missing sprites and the rest are still checked.
    auto hasSprite = [&](const std::string& atlas, const std::string& name) {
        return atlases.count(atlas) && atlases.at(atlas).at("sprites").contains(name);
    };
    // The pointer leads into `atlases` and stays valid only while that map does. The return type
    // is written out because `nullptr` and the address have different types, which a lambda cannot
    // deduce together.
    auto animation = [&](const std::string& atlas, const std::string& name) -> const nlohmann::json* {
        if (!atlases.count(atlas) || !atlases.at(atlas).at("animations").contains(name)) return nullptr;
        return &atlases.at(atlas).at("animations").at(name);
    };

    std::vector<std::pair<std::string, std::string>> sprites;
    std::vector<std::pair<std::string, std::string>> animations;
    // Four kinds of gear, four parts and eight frames make 128 body sprites, with another 32 for
    // the icons and gear pictures. A new kind of gear must be added to this list by hand, or its
    // art is not checked. Only some frames are named: run_0 and run_5, but not those between them.
    for (const std::string gear : {"Default", "SummerMale", "SummerFemale", "GasMask"}) {
        for (const std::string part : {"head", "body", "arms", "feet"}) {
            for (const std::string frame : {"idle_0", "idle_1", "run_0", "run_5", "jump_0", "jump_1", "climb_0", "climb_1"})
                sprites.emplace_back("soldier", "soldier/" + part + "/" + gear + "/" + frame);
            for (const std::string anim : {"idle", "run", "jump", "climb"})
                animations.emplace_back("soldier", "soldier/" + part + "/" + gear + "/" + anim);
            sprites.emplace_back("soldier", "icon/" + part + "/" + gear);
            sprites.emplace_back("soldier", "gear/" + part + "/" + gear);
        }
        animations.emplace_back("soldier", "soldier/throw/" + gear + "/throw");
        animations.emplace_back("soldier", "soldier/throw/" + gear + "/blank");
        sprites.emplace_back("ui", "hud/head/" + gear);
    }
    // Each weapon needs three frames, two animations and an icon. The same four names are repeated
    // in the muzzle check at the end, so a weapon added here has to be added there too.
    for (const std::string weapon : {"DefaultWeapon", "MachineGun", "ShotGun", "GrenadeLauncher"}) {
        for (const std::string frame : {"idle", "fire_0", "fire_1"})
            sprites.emplace_back("weapons", "weapon/" + weapon + "/" + frame);
        animations.emplace_back("weapons", "weapon/" + weapon + "/fire");
        animations.emplace_back("weapons", "weapon/" + weapon + "/idle");
        sprites.emplace_back("weapons", "icon/weapon/" + weapon);
    }
    for (const std::string grenade : {"DefaultGrenade", "Molotov", "LandMine"}) {
        sprites.emplace_back("weapons", "grenade/" + grenade + "/idle_0");
        sprites.emplace_back("weapons", "icon/grenade/" + grenade);
    }
    for (const std::string bullet : {"Default", "Banana_0", "Star_0", "ShotGun_0", "GrenadeLauncher"})
        sprites.emplace_back("weapons", "bullet/" + bullet);
    for (const std::string prop : {"prop/ladder", "prop/ladder_top", "prop/spring/idle", "prop/checkpoint/off",
                                   "prop/checkpoint/on_0", "prop/goal_0", "prop/coin_0", "prop/crate",
                                   "prop/crate_weapon", "prop/crate_grenade", "prop/mystery_box_0"})
        sprites.emplace_back("props", prop);
    animations.emplace_back("props", "prop/spring/SpringUp");
    for (const std::string piece : {"hud/health_frame", "hud/health_fill", "hud/lives", "hud/ammo", "hud/grenade",
                                    "hud/unlimited", "ui/panel", "ui/button_green", "ui/button_red", "ui/close",
                                    "ui/star_full", "ui/star_empty", "ui/coin", "ui/spinner_0"})
        sprites.emplace_back("ui", piece);

    for (const auto& [atlas, name] : sprites) EXPECT_TRUE(hasSprite(atlas, name)) << atlas << ": " << name;
    // These checks don't stop the test, so one run lists all the missing art. Execution also goes
    // on to the muzzle check with sprites possibly missing, which is why that asks `hasSprite`
    // again before it indexes.
    for (const auto& [atlas, name] : animations) EXPECT_NE(animation(atlas, name), nullptr) << atlas << ": " << name;

    // Weapons say where their shots leave.
    for (const std::string weapon : {"DefaultWeapon", "MachineGun", "ShotGun", "GrenadeLauncher"})
        if (hasSprite("weapons", "weapon/" + weapon + "/idle"))
            EXPECT_TRUE(atlases.at("weapons")["sprites"]["weapon/" + weapon + "/idle"].contains("points"))
                << weapon << " has no muzzle point";
}

TEST(ArtgenGenerated, EffectsPlayOnceSoTheirObjectsCanGoBackToThePool) {
    const auto atlases = loadGeneratedAtlases();
    ASSERT_TRUE(atlases.count("fx"));
    for (const std::string effect : {"Explosion", "BulletFade", "BloodSplat", "PickUpItem"}) {
        const auto& animations = atlases.at("fx").at("animations");
        ASSERT_TRUE(animations.contains("fx/" + effect)) << effect;
        // An animation that is not marked `once` loops by default, so an effect whose source line
        // leaves the word out fails here.
        EXPECT_FALSE(animations.at("fx/" + effect).at("loop").get<bool>()) << effect;
    }
}

TEST(ArtgenGenerated, TilesAndBackdropStripsHaveTheirFixedSizes) {
    const auto atlases = loadGeneratedAtlases();
    struct Case {
        std::string atlas, name;
        int w, h;  // -1: any
    };
    // Each world adds 15 full tiles and 4 half-height ones, 57 over three worlds. With the ladder
    // and 15 backdrop strips that makes 73 cases.
    std::vector<Case> cases;
    // Every world has world 1's tiles under its own prefix, so a stage changes world by prefix.
    for (const std::string world : {"1", "2", "3"}) {
        for (const std::string tile : {"ground_fill", "ground_top", "ground_top_left", "ground_top_right", "ground_left",
                                       "ground_right", "ground_bottom", "ground_bottom_left", "ground_bottom_right",
                                       "stone", "stone_top", "stone_wall", "stone_slit", "spikes", "pit_floor"})
            cases.push_back({"world" + world, "tile/w" + world + "/" + tile, 16, 16});
        for (const std::string tile : {"bridge", "platform_left", "platform_mid", "platform_right"})
            cases.push_back({"world" + world, "tile/w" + world + "/" + tile, 16, 8});
    }
    cases.push_back({"props", "prop/ladder", 16, 16});
    // A parallax layer repeats every sprite width, so each strip is one full view wide.
    for (const std::string strip : {"sky", "mountains", "hills", "trees"})
        cases.push_back({"background_w1", "bg/w1/" + strip, 320, -1});
    for (const std::string strip : {"sky", "mesas", "walls", "dunes"})
        cases.push_back({"background_w2", "bg/w2/" + strip, 320, -1});
    for (const std::string strip : {"sky", "peaks", "crags", "pines", "lake", "lake_ridges", "weed"})
        cases.push_back({"background_w3", "bg/w3/" + strip, 320, -1});
    for (const auto& c : cases) {
        // This has to stop the test: the atlases are const, and indexing const JSON with `[]` by a
        // key it lacks is undefined behaviour, so the lines below may run only once the sprite is
        // known to exist.
        ASSERT_TRUE(atlases.count(c.atlas) && atlases.at(c.atlas)["sprites"].contains(c.name)) << c.name;
        const auto& s = atlases.at(c.atlas)["sprites"][c.name];
        EXPECT_EQ(s["w"].get<int>(), c.w) << c.name;
        if (c.h > 0) EXPECT_EQ(s["h"].get<int>(), c.h) << c.name;
    }
}
