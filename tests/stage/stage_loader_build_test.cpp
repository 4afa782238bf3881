// Stage templates made from maps: terrain colliders, drawing, placed objects, markers and the
// shipped stages.
#include <algorithm>
#include <fstream>
#include <iostream>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap_renderer.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_builder.h"
#include "game/stage/stage_content_check.h"
#include "game/stage/tiled_stage_map.h"
#include "stage/stage_loader_fixture.h"

using nlohmann::json;

namespace {

std::unique_ptr<engine::Entity> detached(const json& def) { return engine::SceneBuilder::build(def, "test"); }

// Ownership passes to the runtime, so the returned pointer is good only while that runtime and the
// entity live.
engine::Entity* place(engine::Runtime& rt, const json& def) { return rt.adopt(detached(def)); }

// A falling box of 0.8 units dropped at `from` with `velocity`; where it is after `frames`.
engine::Vec2 dropBox(engine::Runtime& rt, engine::Vec2 from, engine::Vec2 velocity, int frames) {
    rt.physics().setGravity({0, -9.81f});
    engine::Entity* box = rt.createEntity("Box");
    box->setPosition(from);
    auto* body = box->addComponent<engine::RigidBody2D>();
    // Without rotation the box cannot tip over, so at rest its centre stays 0.4 above whatever
    // holds it. The tests derive their expected heights from that.
    body->fixedRotation = true;
    auto* shape = box->addComponent<engine::BoxCollider2D>();
    shape->size = {0.8f, 0.8f};
    shape->rebuild();
    rt.runFrames(1);
    // Set after a first frame has run, so `frames` counts only those after the push and the box
    // lives through one more in all.
    body->setVelocity(velocity);
    rt.runFrames(frames);
    return box->position();
}

TEST_F(StageLoaderTest, SolidTilesMergeIntoFewBoxesWithSeamlessTops) {
    MapText map(12, 6);
    map.tiles({"",
               "",
               "    ##      ",
               "############",
               "============",
               "======  ===="});
    map.startAndGoal();
    const json def = build(map);
    const json* ground = nullptr;
    // Looks the entity up by name, since its index depends on what else the layer produced. Layers
    // without children are passed over because reading the key on a const object requires it to
    // exist.
    for (const auto& layer : def["children"]) {
        if (!layer.contains("children")) continue;
        for (const auto& child : layer["children"]) {
            if (child["name"] == "Ground") ground = &child;
        }
    }
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ((*ground)["layer"], "Ground");
    std::vector<std::pair<json, json>> boxes;
    for (const auto& part : (*ground)["children"]) {
        EXPECT_EQ(part["layer"], "Ground");
        for (const auto& c : part["components"]) {
            if (c["type"] == "BoxCollider2D") boxes.emplace_back(c["offset"], c["size"]);
        }
    }
    // The bump, the two full rows as one slab, and the bottom row split by its hole.
    std::sort(boxes.begin(), boxes.end());
    // Sorted by offset because the order in which boxes are emitted is not part of the rule. With
    // six rows, the bump in row 2 covers x 4 to 6 and y 3 to 4, centre (5, 3.5). Rows 3 and 4
    // cover y 1 to 3, centre (6, 2). The bottom row leaves columns 6 and 7 open, giving widths 6
    // and 4 centred at x 3 and 10.
    const std::vector<std::pair<json, json>> expected = {
        {json::array({3.0, 0.5}), json::array({6.0, 1.0})},
        {json::array({5.0, 3.5}), json::array({2.0, 1.0})},
        {json::array({6.0, 2.0}), json::array({12.0, 2.0})},
        {json::array({10.0, 0.5}), json::array({4.0, 1.0})},
    };
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ((*ground)["components"][0]["type"], "RigidBody2D");  // one static body for all

    // Standing on it: a box dropped on the slab rests with its base at y 3.
    place(*runtime, def);
    // At x 9.5 the box misses the bump, which ends at x 6, and meets the slab. The top at 3 plus
    // half of 0.8 gives 3.4.
    const engine::Vec2 rest = dropBox(*runtime, {9.5f, 5.0f}, {0, 0}, 90);
    EXPECT_NEAR(rest.y, 3.4f, 0.05f);
}

TEST_F(StageLoaderTest, OneWayLedgesHoldFromAboveAndLetJumpsThrough) {
    MapText map(8, 10);
    // The ledge is row 5 of 10, so its cells span y 4 to 5, and a box resting on it has its centre
    // at 5.4.
    map.tiles({"", "", "", "", "", "  ----  ", "", "", "", "########"});
    map.startAndGoal();
    place(*runtime, build(map));
    // The ledge's top is y 5.
    const engine::Vec2 landed = dropBox(*runtime, {4.0f, 8.0f}, {0, 0}, 90);
    EXPECT_NEAR(landed.y, 5.4f, 0.05f) << "a box falling on the ledge stays on it";

    MapText jumpMap(8, 10);
    jumpMap.tiles({"", "", "", "", "", "  ----  ", "", "", "", "########"});
    jumpMap.startAndGoal();
    // Destroyed first on purpose: assigning alone would build the new runtime while the old one
    // still existed.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    runtime->physics().setGravity({0, -9.81f});
    place(*runtime, build(jumpMap));
    // From the floor (top y 1) a jump fast enough to clear the ledge passes up through it and lands on top.
    const engine::Vec2 jumped = dropBox(*runtime, {4.0f, 1.4f}, {0, 12.0f}, 150);
    EXPECT_NEAR(jumped.y, 5.4f, 0.05f);
}

TEST_F(StageLoaderTest, LaddersAndKillerTilesBecomeTriggers) {
    MapText map(6, 6);
    // The ladder fills column 2 in rows 1 to 3 of 6, so x 2 to 3 and y 2 to 5: one box of 1 by 3
    // centred at (2.5, 3.5). The spikes fill the bottom row, 6 by 1 centred at (3, 0.5).
    map.tiles({"", "  H   ", "  H   ", "  H   ", "######", "^^^^^^"});
    map.startAndGoal();
    engine::Entity* stage = place(*runtime, build(map));
    engine::Entity* ladders = stage->find("Terrain/Ladders");
    ASSERT_NE(ladders, nullptr);
    // indexOf is dereferenced unchecked, so the layer set must contain "Ladder".
    EXPECT_EQ(ladders->layer(), *engine::Layers::indexOf("Ladder"));
    std::vector<engine::BoxCollider2D*> boxes;
    ladders->getComponentsInChildren(boxes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->isTrigger);
    EXPECT_EQ(boxes[0]->size, (engine::Vec2{1, 3}));
    EXPECT_EQ(boxes[0]->offset, (engine::Vec2{2.5f, 3.5f}));

    engine::Entity* killers = stage->find("Terrain/Killer Tiles");
    ASSERT_NE(killers, nullptr);
    ASSERT_EQ(killers->childCount(), 1u);
    engine::Entity* zone = killers->child(0);
    EXPECT_TRUE(zone->compareTag("Killer"));
    // A killer zone carries its place in the entity's position, whereas the ladder box above
    // carries it in the collider's offset.
    EXPECT_EQ(zone->position(), (engine::Vec2{3.0f, 0.5f}));
    auto* box = zone->getComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, (engine::Vec2{6, 1}));
}

TEST_F(StageLoaderTest, TilesDrawFromTheirTopLeftCornerPerAtlas) {
    MapText map(4, 3);
    // The ladder tile names its own atlas, "props", while the others use the tileset's "world1".
    // One terrain layer therefore gives two renderers.
    map.tiles({"H   ", "o   ", "##--"});
    map.startAndGoal();
    engine::Entity* stage = place(*runtime, build(map));
    engine::Entity* world = stage->find("Terrain/Tiles world1");
    engine::Entity* props = stage->find("Terrain/Tiles props");
    ASSERT_NE(world, nullptr);
    ASSERT_NE(props, nullptr);
    // Cell (x, y) of the renderer draws with the sprite's top-left at entity + (x, y).
    EXPECT_EQ(world->position(), (engine::Vec2{0, 1}));
    auto* tiles = world->getComponent<engine::TilemapRenderer>();
    // Renderer rows count upwards while the text rows count downwards: row 0 here is "##--", row 1
    // holds the stone and row 2 the ladder. The entity sits at y 1 because that is the top edge of
    // the bottom cells.
    EXPECT_EQ(tiles->tileAt(0, 0), "tile/w1/ground_top");
    EXPECT_EQ(tiles->tileAt(3, 0), "tile/w1/platform_mid");
    EXPECT_EQ(tiles->tileAt(0, 1), "tile/w1/stone");
    EXPECT_EQ(props->getComponent<engine::TilemapRenderer>()->tileAt(0, 2), "prop/ladder");
    // Decoration draws but does not collide.
    std::vector<engine::BoxCollider2D*> boxes;
    // The bottom row gives a single 2 by 1 box: the one-way half is not part of Ground, and the
    // stone above carries no flag.
    stage->find("Terrain/Ground")->getComponentsInChildren(boxes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->size, (engine::Vec2{2, 1}));
}

TEST_F(StageLoaderTest, ObjectsArePlacedFromTheirTemplatesWithOverrides) {
    MapText map(20, 10);
    map.tiles({});
    // Called before any object is added so that Start gets id 1, which the offset property below
    // refers to.
    map.startAndGoal(2.5, 18.5);
    // A dotted name picks a component and one of its fields, and the value replaces what the
    // template says. The string "[2, 0.25]" has to come out as a vector.
    map.object("Spring", 6.25, 3.0,
               json::array({MapText::prop("BoxCollider2D.size", "string", "[2, 0.25]"),
                            MapText::prop("SpriteRenderer.flipX", "bool", true),
                            MapText::prop("SpriteRenderer.color", "color", "#80ff0000"),
                            MapText::prop("BoxCollider2D.offset", "object", 1)}));
    // An undotted property and a rectangle: 2 by 3 units standing on (10, 2), which stays the
    // object's position whatever the size.
    map.object("Checkpoint", 10.0, 2.0, json::array({MapText::prop("respawnIndex", "int", 1)}), 2.0, 3.0);
    map.object("KillZone", 14.0, 0.0, json::array(), 4.0, 1.0);
    engine::Entity* stage = place(*runtime, build(map));
    engine::Entity* objects = stage->find("Objects");
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->childCount(), 3u);

    engine::Entity* spring = objects->child(0);
    EXPECT_EQ(spring->position(), (engine::Vec2{6.25f, 3.0f}));
    EXPECT_TRUE(spring->compareTag("Spring"));  // from the template
    auto* box = spring->getComponent<engine::BoxCollider2D>();
    EXPECT_EQ(box->size, (engine::Vec2{2.0f, 0.25f}));
    EXPECT_EQ(box->offset, (engine::Vec2{2.5f, 1.0f}));  // a reference reads as the object's position (the start)
    auto* sprite = spring->getComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(sprite->flipX);
    EXPECT_NEAR(sprite->color.r, 1.0f, 1e-6);
    EXPECT_NEAR(sprite->color.g, 0.0f, 1e-6);
    // Tiled writes colours with alpha first, so "#80ff0000" is alpha 0x80 = 128 of 255 with full
    // red.
    EXPECT_NEAR(sprite->color.a, 128.0f / 255.0f, 1e-6);

    // A rectangle stands its object on the middle of its bottom edge.
    EXPECT_EQ(objects->child(1)->position(), (engine::Vec2{10.0f, 2.0f}));
    // A kill zone fills its rectangle.
    engine::Entity* zone = objects->child(2);
    // The rectangle stands on y 0 and is 1 high, so its centre, where the zone entity goes, is at
    // 0.5.
    EXPECT_EQ(zone->position(), (engine::Vec2{14.0f, 0.5f}));
    EXPECT_EQ(zone->getComponent<engine::BoxCollider2D>()->size, (engine::Vec2{4.0f, 1.0f}));

    auto* stageMap = stage->getComponent<StageMapComponent>();
    ASSERT_NE(stageMap, nullptr);
    // The start comes first, then the checkpoint whose respawnIndex is 1, so the index matches the
    // place in the list.
    EXPECT_EQ(stageMap->respawnPoints, (std::vector<engine::Vec2>{{2.5f, 1.0f}, {10.0f, 2.0f}}));
    EXPECT_TRUE(stageMap->hasGoal);
    EXPECT_EQ(stageMap->goalPosition, (engine::Vec2{18.5f, 1.0f}));
    EXPECT_EQ(stageMap->boundsMax, (engine::Vec2{20.0f, 10.0f}));
}

TEST_F(StageLoaderTest, ObjectsWithoutTemplatesWaitAsTaggedPlaceholders) {
    MapText map(10, 4);
    map.tiles({});
    map.startAndGoal();
    // Start and Goal took ids 1 and 2, so these two objects are 3 and 4 in the report. The
    // property names a component that the placeholder lacks, and that must not make the build
    // fail.
    map.object("Enemies/Nobody", 4, 1, json::array({MapText::prop("NobodyComponent.moveSpeed", "float", 3.0)}), 0, 0,
               "Enemies");
    map.object("Enemies/Nobody", 6, 1, json::array(), 0, 0, "Enemies");
    StageBuildReport report;
    engine::Entity* stage = place(*runtime, build(map, &report));
    engine::Entity* enemies = stage->find("Enemies");
    ASSERT_EQ(enemies->childCount(), 2u);
    EXPECT_EQ(enemies->child(0)->name(), "Enemies/Nobody");
    EXPECT_TRUE(enemies->child(0)->compareTag("Placeholder"));
    EXPECT_TRUE(enemies->child(0)->components().empty());
    EXPECT_EQ(enemies->child(1)->position(), (engine::Vec2{6, 1}));
    // The report has one entry for each object, even when the same template is wanted twice.
    EXPECT_EQ(report.placeholders,
              (std::vector<std::string>{"layer 'Enemies' object 3: Enemies/Nobody", "layer 'Enemies' object 4: Enemies/Nobody"}));
}

// Stand-ins for the respawn components, with the fields the loader fills.
class FakeRespawnPoint : public engine::Component {
public:
    std::vector<engine::Vec2> respawnPoints;
    void read(engine::FieldReader& r) override { r.field("respawnPoints", respawnPoints); }
};
class FakeSavePoint : public engine::Component {
public:
    // Starts at -1 so that a loader that never fills the field is told apart from one that writes
    // an index.
    int respawnIndex = -1;
    void read(engine::FieldReader& r) override { r.field("respawnIndex", respawnIndex); }
};

TEST_F(StageLoaderTest, RespawnPointAndCheckpointsLearnTheMarkersWhereverTheyAre) {
    // Registered after SetUp has added the game's components and before the build, under the type
    // names that the two templates below use. Each template is cut down to that one component.
    engine::ComponentRegistry::add<FakeRespawnPoint>("RespawnPointComponent");
    engine::ComponentRegistry::add<FakeSavePoint>("RespawnSavePointComponent");
    engine::TemplateLibrary::registerDefinition(
        "RespawnPoint", {{"name", "RespawnPoint"}, {"components", {{{"type", "RespawnPointComponent"}}}}});
    engine::TemplateLibrary::registerDefinition(
        "Checkpoint", {{"name", "Checkpoint"}, {"components", {{{"type", "RespawnSavePointComponent"}}}}});
    MapText map(30, 6);
    map.tiles({});
    // The respawn point comes before the checkpoints, in another layer.
    map.object("RespawnPoint", 0, 0, json::array(), 0, 0, "First");
    // Index 2 is added before index 1, so the expected order (3, 1), (10, 1), (20, 2) can only
    // come from respawnIndex and not from the order in the map.
    map.object("Checkpoint", 20, 2, json::array({MapText::prop("respawnIndex", "int", 2)}), 0, 0, "Later");
    map.object("Checkpoint", 10, 1, json::array({MapText::prop("respawnIndex", "int", 1)}), 0, 0, "Later");
    // Added last, so the layer with the respawn point is met before a single marker is known. The
    // loader has to gather the markers before it can fill the list.
    map.startAndGoal(3);
    engine::Entity* stage = place(*runtime, build(map, nullptr, true));
    auto* point = stage->find("First")->child(0)->getComponent<FakeRespawnPoint>();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->respawnPoints, (std::vector<engine::Vec2>{{3, 1}, {10, 1}, {20, 2}}));
    EXPECT_EQ(stage->find("Later")->child(0)->getComponent<FakeSavePoint>()->respawnIndex, 2);
    EXPECT_EQ(stage->find("Later")->child(1)->getComponent<FakeSavePoint>()->respawnIndex, 1);
}

TEST_F(StageLoaderTest, BackdropLayersBecomeParallaxStripsAndTheCameraBackground) {
    MapText map(10, 4);
    map.tiles({});
    map.startAndGoal();
    // Pushed straight into the JSON, since MapText has no helper for image layers. Terrain and
    // Markers are already there, which makes Trees child 2 and Sky child 3 of the definition.
    map.json()["layers"].push_back({{"type", "imagelayer"}, {"id", 50}, {"name", "Trees"}, {"image", ""},
                                    {"parallaxx", 0.25},
                                    {"properties", {MapText::prop("sprite", "string", "background_w1:bg/w1/trees"),
                                                    MapText::prop("bottom", "float", 1.5)}}});
    map.json()["layers"].push_back({{"type", "imagelayer"}, {"id", 51}, {"name", "Sky"}, {"image", ""},
                                    {"properties", {MapText::prop("sprite", "string", "background_w1:bg/w1/sky"),
                                                    MapText::prop("gradient", "bool", true),
                                                    MapText::prop("scale", "float", 2.0)}}});
    const json def = build(map);
    const json& trees = def["children"][2];
    EXPECT_EQ(trees["position"], json::array({0.0, 1.5}));
    // The effect is one minus Tiled's factor: 1 - 0.25 = 0.75. The whole object is compared, so an
    // extra field would fail as well.
    EXPECT_EQ(trees["components"][1], (json{{"type", "ParallaxComponent"}, {"parallaxEffect", 0.75}}));
    std::vector<json> copies;
    for (const auto& c : trees["children"]) copies.push_back(c["position"]);
    // The strip is 20 units wide: copies two to the left, one to the right.
    EXPECT_EQ(copies, (std::vector<json>{json::array({-40.0, 0.0}), json::array({-20.0, 0.0}), json::array({20.0, 0.0})}));
    const json& sky = def["children"][3];
    EXPECT_EQ(sky["components"][0]["type"], "BackgroundGradientComponent");
    EXPECT_EQ(sky["children"][0]["position"], json::array({-20.0, -11.25}));  // centred on the camera

    MapText bad(10, 4);
    bad.tiles({});
    bad.startAndGoal();
    // The sprite does not exist in its atlas. The message must name both layer and sprite, so that
    // whoever edits the map can find the place.
    bad.json()["layers"].push_back({{"type", "imagelayer"}, {"id", 50}, {"name", "Fog"}, {"image", ""},
                                    {"properties", {MapText::prop("sprite", "string", "background_w1:bg/w1/fog")}}});
    EXPECT_NE(failureOf(bad.text()).find("layer 'Fog': sprite 'background_w1:bg/w1/fog' not found"), std::string::npos);
}

// An assets folder of our own: the built art, templates and animators, and the maps given.
class StageFolderTest : public StageLoaderTest {
protected:
    void useStages(const std::vector<std::pair<std::string, std::string>>& maps) {
        namespace fs = std::filesystem;
        // Lies in the temporary game folder, so it goes away with gameDir in TearDown.
        const fs::path assets = gameDir->root() / "assets";
        fs::create_directories(assets / "stages");
        for (const char* dir : {"art", "templates", "animators"}) {
            fs::create_directory_symlink(fs::path(QUILLFIRE_TEST_ASSETS_DIR) / dir, assets / dir);
        }
        fs::copy_file(fs::path(QUILLFIRE_TEST_ASSETS_DIR) / "physics_layers.json", assets / "physics_layers.json");
        // The stream is a temporary that closes at the end of the statement, so each map is
        // complete on disk before the stages are registered.
        for (const auto& [name, text] : maps) std::ofstream(assets / "stages" / name) << text;
        engine::Paths::setAssetsPath(assets.string());
        // The library still holds templates from the packaged folder. It is emptied after the path
        // has changed and before registration, so that the stages come from the new folder.
        engine::TemplateLibrary::clear();
        StageLoader::RegisterStages();
    }
};

TEST_F(StageFolderTest, StagesAreTemplatesNamedAfterTheirMapsAndFailWithTheMapsMessage) {
    MapText good(6, 3);
    good.tiles({"", "", "######"});
    good.startAndGoal();
    MapText bad(6, 3);
    bad.tiles({"", "", "######"});
    // Otherwise the same as the good map, so the version is the only reason left for a failure.
    bad.json()["version"] = "2.0";
    // The text file must be passed over: the check further down expects exactly one problem, the
    // one from w9s2.
    useStages({{"w9s1.tmj", good.text()}, {"w9s2.tmj", bad.text()}, {"notes.txt", "not a map"}});

    EXPECT_EQ(StageLoader::TemplateName("w9s1"), "Stages/W9S1");
    engine::Entity* stage = runtime->instantiate("Stages/W9S1");
    ASSERT_NE(stage, nullptr);
    EXPECT_NE(stage->getComponent<StageMapComponent>(), nullptr);
    EXPECT_NE(runtime->instantiate("Stages/W9S1"), nullptr) << "a stage builds again";
    try {
        // Registering the bad map did not throw. The failure appears when the stage is built, and
        // it names the file.
        runtime->instantiate("Stages/W9S2");
        ADD_FAILURE() << "a bad map built";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("stages/w9s2.tmj: map format version 2.0"), std::string::npos) << e.what();
    }

    // The check collects failures as a list instead of throwing, so one bad map does not hide the
    // state of the others.
    const auto problems = CheckStages();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "stages/w9s2.tmj");
    EXPECT_NE(problems[0].message.find("format version 2.0"), std::string::npos);
}

TEST_F(StageFolderTest, CheckingWarnsOfPlaceholdersWithoutFailing) {
    MapText map(6, 3);
    map.tiles({"", "", "######"});
    map.startAndGoal();
    // Three objects but two templates: the warning gives the total of 3 and groups the repeated
    // name as "x2".
    map.object("Enemies/Later", 3, 1).object("Enemies/Later", 4, 1).object("Props/Later", 2, 1);
    useStages({{"w9s1.tmj", map.text()}});
    EXPECT_TRUE(CheckStages().empty());
    // An ASSERT because back() on an empty vector is undefined, so the test has to stop here.
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("stages/w9s1.tmj: 3 objects wait for their templates"), std::string::npos)
        << warnings.back();
    EXPECT_NE(warnings.back().find("Enemies/Later x2"), std::string::npos) << warnings.back();
}

TEST_F(StageLoaderTest, ShippedStagesPassTheContentCheck) {
    const auto problems = CheckStages();
    // Reports each problem on its own, so one run lists all that is wrong with the stages.
    for (const auto& p : problems) ADD_FAILURE() << p.file << ": " << p.message;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StageLoaderTest, WorldOneStageOneIsAWholeStage) {
    engine::Entity* stage = runtime->instantiate("Stages/W1S1");
    ASSERT_NE(stage, nullptr);
    auto* stageMap = stage->getComponent<StageMapComponent>();
    ASSERT_NE(stageMap, nullptr);
    EXPECT_GE(stageMap->boundsMax.x, 300.0f) << "about three minutes of play";
    EXPECT_GE(stageMap->respawnPoints.size(), 3u) << "a start and checkpoints";
    EXPECT_TRUE(stageMap->hasGoal);
    // The goal has to lie in the last tenth of the stage's width.
    EXPECT_GT(stageMap->goalPosition.x, stageMap->boundsMax.x * 0.9f);

    // Walks the whole tree and counts names that begin with `prefix`. Unlike
    // ShippedStageTest::placed it does not look at tags, so placeholders with a matching name
    // count too.
    auto count = [&](const std::string& prefix) {
        std::vector<engine::Entity*> all;
        std::vector<engine::Entity*> stack = {stage};
        int n = 0;
        while (!stack.empty()) {
            engine::Entity* e = stack.back();
            stack.pop_back();
            if (e->name().rfind(prefix, 0) == 0 || e->name().rfind(prefix + "(Clone)", 0) == 0) ++n;
            for (const auto& c : e->children()) stack.push_back(c.get());
        }
        return n;
    };
    EXPECT_GE(count("Enemies/"), 15);
    EXPECT_LE(count("Enemies/"), 25);
    EXPECT_GE(count("Prisoner"), 3);
    EXPECT_LE(count("Prisoner"), 5);
    EXPECT_GE(count("Spring"), 2);
    EXPECT_GE(count("Coin"), 30);
    EXPECT_GE(count("WeaponBox") + count("GrenadeBox"), 2);

    // The terrain is a handful of colliders on one body, not one per tile.
    engine::Entity* ground = stage->find("Terrain/Ground");
    ASSERT_NE(ground, nullptr);
    std::vector<engine::Collider2D*> colliders;
    ground->getComponentsInChildren(colliders);
    // A loose upper bound that still catches a return to one collider per tile, since the stage is
    // at least 300 units wide.
    EXPECT_LT(colliders.size(), 80u);
    std::vector<engine::RigidBody2D*> bodies;
    ground->getComponentsInChildren(bodies);
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(colliders.front()->attachedBody(), bodies.front());
    // This stage keeps its ladders in a tile layer of their own: the first name is the layer, the
    // second the entity made for its ladder tiles.
    EXPECT_NE(stage->find("Ladders/Ladders"), nullptr);

    // Dropped at the start, something lands on the ground instead of falling through.
    const engine::Vec2 start = stageMap->respawnPoints[0];
    // Released 1 unit above the start marker. The marker stands at ground level, so the box should
    // settle with its centre 0.4 above it.
    const engine::Vec2 landed = dropBox(*runtime, start + engine::Vec2{0, 1.0f}, {0, 0}, 120);
    EXPECT_NEAR(landed.y, start.y + 0.4f, 0.05f);
}

}  // namespace
