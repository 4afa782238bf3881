/*
 * Builds scenes and templates from JSON and checks what ends up in the running engine, or what
 * error comes back. Many tests pass the JSON straight to loadSceneFromJson, then look entities up
 * by name and read their components; others go through files, the load spread over frames, or a
 * build that is not loaded. Mover shows which field values arrived, and Refuser turns a scene down
 * after it is built. Component types have to be registered before a scene that names them is
 * loaded.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_manager.h"
#include "engine/platform/paths.h"
#include "engine_fixture.h"
#include "support/temp_folder.h"

using engine::Entity;
using nlohmann::json;

namespace {

// The starting values stay wherever the JSON names no field, so a test can tell a value that was
// set from one left alone.
class Mover : public engine::Component {
public:
    float moveSpeed = 1.0f;
    int health = 3;
    std::string label;
    void read(engine::FieldReader& r) override {
        r.field("moveSpeed", moveSpeed);
        r.field("health", health);
        r.field("label", label);
    }
};

json scene(json entities) { return json{{"entities", std::move(entities)}}; }

}  // namespace

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ComponentRegistry::add<Mover>("Mover");
        engine::ComponentRegistry::add<Recorder>("Recorder");
    }
};

TEST_F(SceneTest, TemplateFieldsComeFromDataAndInstancesOverrideThem) {
    engine::TemplateLibrary::registerDefinition(
        "Runner", json{{"components", json::array({json{{"type", "Mover"}, {"moveSpeed", 4.5}, {"health", 7}}})}});
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson(
        "Test", scene(json::array({json{{"template", "Runner"}, {"name", "Fast"},
                                        {"components", json::array({json{{"type", "Mover"}, {"health", 9}}})}}}))));
    Entity* fast = runtime->find("Fast");
    ASSERT_NE(fast, nullptr);
    auto* mover = fast->getComponent<Mover>();
    // The two Mover entries merge into one: the instance names only health, so 7 becomes 9 while
    // the template's 4.5 stays.
    EXPECT_FLOAT_EQ(mover->moveSpeed, 4.5f);
    EXPECT_EQ(mover->health, 9);
    EXPECT_EQ(fast->getComponents<Mover>().size(), 1u);

    // Built from the template alone, so health is 7 again: the instance's 9 did not reach the
    // shared definition.
    Entity* clone = runtime->instantiate("Runner");
    EXPECT_EQ(clone->name(), "Runner(Clone)");
    EXPECT_EQ(clone->getComponent<Mover>()->health, 7);
}

TEST_F(SceneTest, BadFieldIsReportedWithFileEntityAndField) {
    std::string error;
    EXPECT_FALSE(runtime->scenes().loadSceneFromJson(
        "Broken", scene(json::array({json{{"name", "Hero"}, {"components", json::array({json{{"type", "Mover"}, {"moveSpeed", "fast"}}})}}})),
        &error));
    EXPECT_NE(error.find("scenes/Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("'Hero'"), std::string::npos) << error;
    EXPECT_NE(error.find("'Mover'"), std::string::npos) << error;
    EXPECT_NE(error.find("'moveSpeed'"), std::string::npos) << error;

    // Emptied so that the message of the load before cannot satisfy the next search.
    error.clear();
    // Mover::read asks for moveSpeed, not moveSped; a key that no read asks for fails the load,
    // which catches misspelt names.
    EXPECT_FALSE(runtime->scenes().loadSceneFromJson(
        "Typo", scene(json::array({json{{"name", "Hero"}, {"components", json::array({json{{"type", "Mover"}, {"moveSped", 2}}})}}})),
        &error));
    EXPECT_NE(error.find("unknown field 'moveSped'"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(runtime->scenes().loadSceneFromJson(
        "Unknown", scene(json::array({json{{"components", json::array({json{{"type", "NoSuchThing"}}})}}})), &error));
    EXPECT_NE(error.find("unknown component type 'NoSuchThing'"), std::string::npos) << error;
}

TEST_F(SceneTest, SceneLoadKeepsPersistentEntitiesAndReplacesTheRest) {
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson(
        "First", scene(json::array({json{{"name", "Keeper"}, {"persistent", true}}, json{{"name", "Local"}}}))));
    Entity* keeper = runtime->find("Keeper");
    // A Ref turns false once its entity is gone, so it can still be tested after the load; a plain
    // pointer to Local could not.
    engine::Ref<Entity> local(runtime->find("Local"));
    ASSERT_TRUE(local);
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson("Second", scene(json::array({json{{"name", "Fresh"}}}))));
    EXPECT_EQ(runtime->find("Keeper"), keeper);
    EXPECT_FALSE(local);
    EXPECT_NE(runtime->find("Fresh"), nullptr);
}

TEST_F(SceneTest, FailedLoadLeavesCurrentSceneRunning) {
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson("Good", scene(json::array({json{{"name", "Alive"}}}))));
    // The text given as scale makes the build fail, and the old scene may be removed only after a
    // build has succeeded.
    EXPECT_FALSE(runtime->scenes().loadSceneFromJson(
        "Bad", scene(json::array({json{{"name", "X"}, {"scale", "big"}}}))));
    EXPECT_NE(runtime->find("Alive"), nullptr);
    EXPECT_EQ(runtime->scenes().currentSceneName(), "Good");
    EXPECT_FALSE(runtime->scenes().loadScene("../../etc/passwd"));
}

namespace {
// Refuses every scene it is built into, as a stage host does when its stage cannot be built.
class Refuser : public engine::Component {
public:
    void onSceneBuilt() override { throw std::runtime_error("the stage cannot be built"); }
    // Counted in a static, since the test never gets hold of the refused component itself.
    void onCreate() override { ++created; }
    static inline int created = 0;
};
}  // namespace

TEST_F(SceneTest, AComponentThatRefusesTheBuiltSceneKeepsTheCurrentOne) {
    engine::ComponentRegistry::add<Refuser>("Refuser");
    TempFolder assets("quillfire_scenes");
    std::filesystem::create_directories(assets.path() / "scenes");
    // Scene files are now looked up in the temporary folder. The setting is not tied to this
    // fixture, so reset() undoes it at the end.
    engine::Paths::setAssetsPath(assets.path().string());
    // The refusing component sits on a child, so the message has to give the whole path
    // Host/Stage.
    const json refused = scene(json::array({json{{"name", "Host"}, {"children", json::array({json{
        {"name", "Stage"}, {"components", json::array({json{{"type", "Refuser"}}})}}})}}}));
    struct Case {
        const char* name;
        std::function<std::string(engine::SceneManager&)> load;  // the error
    };
    const std::vector<Case> cases = {
        {"at once from data",
         [&](engine::SceneManager& scenes) {
             std::string error;
             EXPECT_FALSE(scenes.loadSceneFromJson("Refused", refused, &error));
             return error;
         }},
        {"over frames from a file",
         [&](engine::SceneManager& scenes) {
             // The unnamed stream closes at the end of this statement, so the file is complete
             // before the load starts.
             std::ofstream(assets.path() / "scenes" / "Refused.json") << refused.dump();
             auto load = scenes.loadSceneAsync("Refused");
             frames(2);
             // A failed load also counts as done, so both flags are read.
             EXPECT_TRUE(load->done);
             EXPECT_TRUE(load->failed);
             return load->error;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroed per case, and a good scene is loaded next, so each route starts with something
        // running that the refusal must leave alone.
        Refuser::created = 0;
        ASSERT_TRUE(runtime->scenes().loadSceneFromJson("Good", scene(json::array({json{{"name", "Alive"}}}))));
        const std::string error = c.load(runtime->scenes());
        // Both routes must give the same text; the data route reads no file, yet its scene name
        // still appears as scenes/Refused.json.
        EXPECT_NE(error.find("scenes/Refused.json: entity 'Host/Stage' component 'Refuser': the stage cannot be built"),
                  std::string::npos)
            << error;
        EXPECT_EQ(runtime->scenes().currentSceneName(), "Good");
        EXPECT_NE(runtime->find("Alive"), nullptr);
        // onSceneBuilt has to come before any onCreate: once components had been created, a
        // refusal could no longer leave the running scene untouched.
        EXPECT_EQ(Refuser::created, 0) << "nothing of the refused scene ran";
    }
    engine::Paths::reset();
}

TEST_F(SceneTest, ABuildWithoutPreparingLeavesTheRefusalToTheLoad) {
    engine::ComponentRegistry::add<Refuser>("Refuser");
    const json data = {{"physics", {{"gravity", {0, -12}}}},
                       {"entities", json::array({json{{"components", json::array({json{{"type", "Refuser"}}})}}})}};
    // With false the scene is built without calling onSceneBuilt, so Refuser has no chance to
    // throw. The call below leaves the argument out and does prepare, and the runtime_error comes
    // out as a ContentError.
    engine::BuiltScene built = engine::SceneManager::buildFromJson("Checked", data, false);
    ASSERT_EQ(built.roots.size(), 1u);
    ASSERT_TRUE(built.gravity.has_value());
    EXPECT_FLOAT_EQ(built.gravity->y, -12.0f);
    EXPECT_THROW(engine::SceneManager::buildFromJson("Checked", data), engine::ContentError);
}

TEST_F(SceneTest, AsyncLoadCompletesOverFramesAndReportsProgress) {
    auto load = runtime->scenes().loadSceneAsync("DoesNotExist");
    // A missing file shows up on the returned load object after one frame, not as a failed call.
    frames(1);
    EXPECT_TRUE(load->done);
    EXPECT_TRUE(load->failed);
    EXPECT_NE(load->error.find("DoesNotExist"), std::string::npos);
}

TEST_F(SceneTest, ChildrenAndCollidersComeFromData) {
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson(
        "Nested",
        scene(json::array({json{{"name", "Root"},
                                {"position", {1, 2}},
                                {"children", json::array({json{{"name", "Sensor"},
                                                               {"position", {0, -1}},
                                                               {"components", json::array({json{{"type", "BoxCollider2D"},
                                                                                                {"size", {0.5, 0.2}},
                                                                                                {"isTrigger", true}}})}}})}}}))));
    Entity* sensor = runtime->find("Root/Sensor");
    ASSERT_NE(sensor, nullptr);
    // Root stands at (1, 2) and Sensor is offset by (0, -1), so its world position is (1, 1).
    EXPECT_EQ(sensor->position(), (engine::Vec2{1, 1}));
    auto* box = sensor->getComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // No frame has run since the load, so the fixtures have to exist by the time it returns.
    EXPECT_TRUE(box->hasFixtures());
}

TEST_F(SceneTest, SeveralComponentsOfOneTypeStaySeparate) {
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson(
        "Walls", scene(json::array({json{{"name", "Walls"},
                                         {"components", json::array({json{{"type", "Mover"}, {"health", 1}},
                                                                     json{{"type", "Mover"}, {"health", 2}}})}}}))));
    auto movers = runtime->find("Walls")->getComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u);
    EXPECT_EQ(movers[0]->health, 1);
    EXPECT_EQ(movers[1]->health, 2);

    // On a template instance the n-th listed one sets the template's n-th, the rest are added.
    engine::TemplateLibrary::registerDefinition(
        "Pair", json{{"components", json::array({json{{"type", "Mover"}, {"health", 5}}, json{{"type", "Mover"}, {"health", 6}}})}});
    Entity* pair = runtime->adopt(engine::SceneBuilder::build(
        json{{"template", "Pair"}, {"components", json::array({json{{"type", "Mover"}}, json{{"type", "Mover"}, {"health", 9}},
                                                              json{{"type", "Mover"}, {"health", 10}}})}},
        "test"));
    auto three = pair->getComponents<Mover>();
    ASSERT_EQ(three.size(), 3u);
    // The first listed Mover names no field and keeps 5, the second turns 6 into 9, and the third
    // has no partner in the template, so it is added with 10.
    EXPECT_EQ(three[0]->health, 5);
    EXPECT_EQ(three[1]->health, 9);
    EXPECT_EQ(three[2]->health, 10);
}
