// A template that includes itself, at once or through others, would be built for ever: it is
// refused with the cycle named.
#include "engine/scene/field_reader.h"
#include "engine/scene/template_library.h"
#include "engine_fixture.h"

using nlohmann::json;

namespace {

using TemplateCycleTest = EngineTest;

// A definition whose root is itself the named template. The name is looked up only when something
// is built, so that template may be registered later.
json including(const std::string& name) { return json{{"template", name}}; }
json withChildren(json children) { return json{{"children", std::move(children)}}; }

// Returns the message of the refusal, or an empty string when the build succeeds. Only
// ContentError is caught, so another kind of exception fails the test.
std::string buildError(const std::string& name) {
    try {
        engine::TemplateLibrary::build(name);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST_F(TemplateCycleTest, ATemplateThatIncludesItselfIsRefusedWithTheCycleNamed) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, json>> templates;
        std::string cycle;
    };
    const std::vector<Case> cases = {
        {"itself as its root", {{"Loop", including("Loop")}}, "template cycle: Loop -> Loop"},
        {"itself as a child", {{"Loop", withChildren({json::object(), including("Loop")})}},
         "template cycle: Loop -> Loop"},
        {"through another", {{"Loop", including("Props/Other")}, {"Props/Other", withChildren({including("Loop")})}},
         "template cycle: Loop -> Props/Other -> Loop"},
        {"through two others, deep in children",
         {{"Loop", withChildren({withChildren({including("B")})})},
          {"B", including("C")},
          {"C", withChildren({including("Loop")})}},
         "template cycle: Loop -> B -> C -> Loop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the name Loop, and templates left from one must not serve the next.
        engine::TemplateLibrary::clear();
        for (const auto& [name, definition] : c.templates) engine::TemplateLibrary::registerDefinition(name, definition);

        const std::string error = buildError("Loop");
        EXPECT_NE(error.find(c.cycle), std::string::npos) << error;
        EXPECT_NE(error.find("templates/Loop.json"), std::string::npos) << "the file that starts it: " << error;
    }
}

TEST_F(TemplateCycleTest, ABuilderThatBuildsItselfIsRefusedToo) {
    // Here the loop runs through C++ code: the builder calls build again, so the names under way
    // have to be tracked across nested calls and not just inside JSON.
    engine::TemplateLibrary::registerBuilder("Stages/Loop", [] { return engine::TemplateLibrary::build("Stages/Loop"); });
    EXPECT_EQ(buildError("Stages/Loop"), "template cycle: Stages/Loop -> Stages/Loop");
}

TEST_F(TemplateCycleTest, TheSameTemplateTwiceSideBySideIsNoCycle) {
    engine::TemplateLibrary::registerDefinition("Crate", json{{"name", "Crate"}});
    engine::TemplateLibrary::registerDefinition("Pile", withChildren({including("Crate"), including("Crate")}));
    engine::TemplateLibrary::registerDefinition("Loop", including("Loop"));
    // Fails on purpose first: the exception leaves the build midway, and the names under way have
    // to be dropped on that path as well.
    EXPECT_NE(buildError("Loop"), "");

    // A refused cycle leaves nothing behind: the next build starts clean.
    auto pile = engine::TemplateLibrary::build("Pile");
    ASSERT_NE(pile, nullptr);
    // The first Crate is finished before the second starts, so the name is not met inside its own
    // build.
    EXPECT_EQ(pile->children().size(), 2u);
}

TEST_F(TemplateCycleTest, ALongChainWithoutACycleStopsAtTheNestingBound) {
    // T0 to T39 each include the next and T40 ends the chain, so 41 distinct names nest without a
    // repeat and only the depth can stop them.
    for (int i = 0; i < 40; ++i) {
        engine::TemplateLibrary::registerDefinition("T" + std::to_string(i), including("T" + std::to_string(i + 1)));
    }
    engine::TemplateLibrary::registerDefinition("T40", json::object());
    EXPECT_NE(buildError("T0").find("templates nested too deeply"), std::string::npos);
}

}  // namespace
