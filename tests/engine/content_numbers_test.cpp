// Real numbers in scenes and templates are finite and bounded: one out of range is refused with
// its place named, before it can reach the physics or the drawing.
#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_manager.h"
#include "engine_fixture.h"

using nlohmann::json;

namespace {

// Holds one field of each numeric kind the reader handles here: a float, a double and a list of
// floats.
class Runner : public engine::Component {
public:
    float moveSpeed = 1.0f;
    double delay = 0.0;
    std::vector<float> steps;
    void read(engine::FieldReader& r) override {
        r.field("moveSpeed", moveSpeed);
        r.field("delay", delay);
        r.field("steps", steps);
    }
};

class ContentNumbersTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene names its component by the text "Runner", so the type must be registered
        // before a load can create it.
        engine::ComponentRegistry::add<Runner>("Runner");
    }

    // The load error of a scene of one entity with these fields and this runner, or "".
    std::string loadError(json entityFields, json runnerFields, json physics = nullptr) {
        json entity = {{"name", "Hero"}};
        // update() adds the given keys to the entity and replaces equal ones, so a case lists only
        // the fields it is about.
        entity.update(entityFields);
        json runner = {{"type", "Runner"}};
        runner.update(runnerFields);
        // json::array says that a list is meant; bare braces around one value can be taken as a
        // copy of that value.
        entity["components"] = json::array({runner});
        json scene = {{"entities", json::array({entity})}};
        // A null physics argument leaves the section out entirely, so those cases do not test a
        // null section by accident.
        if (!physics.is_null()) scene["physics"] = physics;
        std::string error;
        return runtime->scenes().loadSceneFromJson("Numbers", scene, &error) ? "" : error;
    }
};

TEST_F(ContentNumbersTest, NumbersOutOfRangeAreRefusedWithTheirField) {
    struct Case {
        const char* name;
        json entityFields, runnerFields, physics;
        std::vector<std::string> mentions;
    };
    // The values fail at different stages: 1e308 is finite as a double, 1e39 is past the largest
    // float (about 3.4e38), and 3e30 fits a float but not the bound of 1e6. A check made only
    // after narrowing to float would see infinity for the first two.
    const std::vector<Case> cases = {
        {"speed far too big", json::object(), {{"moveSpeed", 1e308}}, nullptr, {"'Runner'", "'moveSpeed'", "1e+308"}},
        {"speed past a float", json::object(), {{"moveSpeed", 1e39}}, nullptr, {"'moveSpeed'", "out of range"}},
        {"speed just past the bound", json::object(), {{"moveSpeed", -1000000.5}}, nullptr, {"'moveSpeed'"}},
        {"double field", json::object(), {{"delay", 1e300}}, nullptr, {"'delay'", "out of range"}},
        {"number in a list", json::object(), {{"steps", {1, 2, 3e30}}}, nullptr, {"'steps'", "out of range"}},
        {"position", {{"position", {1e308, 0}}}, json::object(), nullptr, {"'Hero'", "'position'", "out of range"}},
        {"position as x and y", {{"position", {{"x", 0}, {"y", -1e20}}}}, json::object(), nullptr, {"'position'"}},
        {"scale", {{"scale", {1, 1e12}}}, json::object(), nullptr, {"'scale'"}},
        {"rotation", {{"rotation", 1e308}}, json::object(), nullptr, {"'rotation'"}},
        {"gravity", json::object(), json::object(), {{"gravity", {0, -1e308}}}, {"physics", "'gravity'", "out of range"}},
        {"gravity as text", json::object(), json::object(), {{"gravity", "down"}}, {"physics", "'gravity'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = loadError(c.entityFields, c.runnerFields, c.physics);
        ASSERT_NE(error, "") << "the scene loaded";
        // The scene comes from memory, yet the message names the file that belongs to the scene
        // name "Numbers".
        EXPECT_NE(error.find("scenes/Numbers.json"), std::string::npos) << error;
        // Each fragment is searched for separately, so the wording around them may change without
        // breaking the test.
        for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

TEST_F(ContentNumbersTest, NumbersUpToTheBoundLoad) {
    // The bound itself is allowed on both sides, and a rotation of more than a full turn is
    // accepted.
    ASSERT_EQ(loadError({{"position", {-1e6, 1e6}}, {"rotation", -720}},
                        {{"moveSpeed", 1e6}, {"delay", -1e6}, {"steps", {0.5, -3}}}, {{"gravity", {0, -20}}}),
              "");
    const auto* runner = runtime->find("Hero")->getComponent<Runner>();
    EXPECT_FLOAT_EQ(runner->moveSpeed, 1e6f);
    EXPECT_DOUBLE_EQ(runner->delay, -1e6);
    EXPECT_FLOAT_EQ(runtime->physics().gravity().y, -20.0f);
}

TEST(ContentNumbers, TheBoundedReadAcceptsOnlyFiniteNumbersWithinTheBound) {
    struct Case {
        json value;
        bool accepted;
    };
    // 1000001 is refused as a whole number just past the bound. Text, null, a list and true are
    // refused for their type: "3" is not parsed and true does not count as 1.
    const std::vector<Case> cases = {
        {0, true},        {-1e6, true},       {1e6, true},     {12.5, true},      {1000001, false},
        {-1e7, false},    {1e308, false},     {"3", false},    {nullptr, false},  {json::array(), false},
        {true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        if (c.accepted) {
            // An accepted number comes back unchanged; nothing is clamped to the bound.
            EXPECT_DOUBLE_EQ(engine::FieldReader::boundedNumber(c.value), c.value.get<double>());
        } else {
            EXPECT_THROW(engine::FieldReader::boundedNumber(c.value), std::invalid_argument);
        }
    }
}

}  // namespace
