/*
 * Checks how animator controllers are built from JSON: which descriptions are refused and with
 * what message, how a clip takes frames, rate and looping from an atlas, and how loading by name
 * caches its results. The fixture gives a test an assets folder of its own and points the engine's
 * paths at it; write() puts JSON there for the loader to find. Controllers come either from
 * fromJson, which throws ContentError on bad data, or from load, which returns null and leaves its
 * report in errors. The cache and the assets path outlive a test, so the fixture resets both.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/animation/animator_controller.h"
#include "engine/platform/paths.h"
#include "engine/scene/field_reader.h"
#include "engine_fixture.h"
#include "support/temp_folder.h"

using engine::AnimatorController;
using nlohmann::json;

namespace {

// The state goes through json::array explicitly, because nlohmann turns a brace list made up of
// string-keyed pairs into an object, while "states" has to stay an array even with one element.
json oneState(json state) { return json{{"states", json::array({std::move(state)})}}; }
json idle() { return json{{"name", "Idle"}, {"clip", json{{"frames", {"i0"}}, {"fps", 4}}}}; }

}  // namespace

class AnimatorControllerTest : public EngineTest {
protected:
    // The base fixture comes up first, then the folders have to exist before a test writes into
    // them. The cache is cleared last, so nothing loaded under another assets path can answer for
    // a name used here.
    void SetUp() override {
        EngineTest::SetUp();
        assetsFolder.emplace("quillfire_animators");
        assets = assetsFolder->path();
        std::filesystem::create_directories(assets / "animators");
        std::filesystem::create_directories(assets / "art");
        engine::Paths::setAssetsPath(assets.string());
        AnimatorController::clearCache();
    }
    // Undoes SetUp in reverse: the cached controllers and the assets path go before the folder
    // they refer to, and the base fixture goes last.
    void TearDown() override {
        AnimatorController::clearCache();
        engine::Paths::reset();
        assetsFolder.reset();
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it. The parent folder must already exist, since a stream that fails to open drops
    // the text without a word.
    void write(const std::string& relative, const json& data) {
        std::ofstream(assets / relative) << data.dump(2);
    }
    // Optional so that the folder is created in SetUp and given up at a chosen point in TearDown,
    // not whenever the fixture object is destroyed.
    std::optional<TempFolder> assetsFolder;
    std::filesystem::path assets;
};

TEST_F(AnimatorControllerTest, FaultyControllersAreRejectedWithTheReason) {
    // Two frames, so the valid event frames are 0 and 1; the case with an event on frame 2 is the
    // first index past the end.
    const json frames = {{"frames", {"a", "b"}}, {"fps", 10}};
    const json params = json::array({json{{"name", "On"}, {"type", "bool"}}, json{{"name", "Speed"}, {"type", "float"}}});
    struct Case {
        const char* name;
        json data;
        // A part of the expected message, not the whole of it, so the wording around it may change
        // without breaking the case.
        const char* reason;
    };
    // Each entry is meant to be sound apart from the one fault it names, so that the reason found
    // is the right one. The transition to the missing 'Run', for example, has an exit time, which
    // keeps it from being refused for having neither conditions nor an exit time.
    const Case cases[] = {
        {"no states", json{{"states", json::array()}}, "at least one state"},
        {"state twice", json{{"states", json::array({idle(), idle()})}}, "listed twice"},
        {"unknown default state", json{{"states", json::array({idle()})}, {"defaultState", "Run"}}, "default state 'Run'"},
        {"transition to nowhere",
         oneState(json{{"name", "Idle"}, {"clip", frames}, {"transitions", json::array({json{{"to", "Run"}, {"hasExitTime", true}}})}}),
         "state 'Run' does not exist"},
        {"undeclared parameter",
         oneState(json{{"name", "Idle"}, {"clip", frames},
                       {"transitions", json::array({json{{"to", "Idle"}, {"conditions", json::array({json{{"parameter", "Jump"}}})}}})}}),
         "'Jump' is not declared"},
        {"bool compared as a number",
         json{{"parameters", params},
              {"states", json::array({json{{"name", "Idle"}, {"clip", frames},
                                           {"transitions", json::array({json{{"to", "Idle"}, {"conditions", json::array({json{{"parameter", "On"}, {"mode", "greater"}, {"value", 1}}})}}})}}})}},
         "does not suit"},
        {"float condition without a value",
         json{{"parameters", params},
              {"states", json::array({json{{"name", "Idle"}, {"clip", frames},
                                           {"transitions", json::array({json{{"to", "Idle"}, {"conditions", json::array({json{{"parameter", "Speed"}, {"mode", "less"}}})}}})}}})}},
         "needs a mode and a value"},
        {"transition that can never be taken",
         oneState(json{{"name", "Idle"}, {"clip", frames}, {"transitions", json::array({json{{"to", "Idle"}}})}}),
         "needs conditions or an exit time"},
        {"event past the last frame",
         oneState(json{{"name", "Idle"}, {"clip", frames}, {"events", json::array({json{{"frame", 2}, {"method", "Step"}}})}}),
         "outside the clip"},
        {"event without a method",
         oneState(json{{"name", "Idle"}, {"clip", frames}, {"events", json::array({json{{"frame", 0}}})}}), "needs a method"},
        {"zero frame rate", oneState(json{{"name", "Idle"}, {"clip", json{{"frames", {"a"}}, {"fps", 0}}}}), "fps must be above 0"},
        {"clip without frames", oneState(json{{"name", "Idle"}, {"clip", json{{"frames", json::array()}}}}), "at least one frame"},
        {"state without a clip", oneState(json{{"name", "Idle"}}), "needs a clip"},
        {"misspelt field", oneState(json{{"name", "Idle"}, {"clip", frames}, {"sped", 2}}), "unknown field 'sped'"},
        {"exit time on an any-state transition",
         json{{"states", json::array({idle()})}, {"anyState", json::array({json{{"to", "Idle"}, {"hasExitTime", true}}})}},
         "any-state transitions have no exit time"},
        {"missing atlas animation", oneState(json{{"name", "Idle"}, {"clip", json{{"animation", "ghost/walk"}}}}), "'ghost/walk'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AnimatorController::fromJson(c.data, "Broken");
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run; an exception of another type is not caught below
            // and ends the test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // No such file is written here: the path in the message has to be made from the name
            // handed to fromJson.
            EXPECT_NE(message.find("animators/Broken.json"), std::string::npos) << message;
        }
    }
}

TEST_F(AnimatorControllerTest, ClipsMayNameAnAnimationOfAGeneratedAtlas) {
    write("art/props.json",
          json{{"image", "props.png"},
               {"sprites", json::object()},
               {"animations", {{"props/spring", {{"frames", {"spring_0", "spring_1", "spring_2"}}, {"fps", 12}, {"loop", false}}}}}});
    // A second atlas with no "animations" at all, which a search across the atlases must get past
    // without failing.
    write("art/other.json", json{{"image", "other.png"}, {"sprites", json::object()}});
    // Three ways to refer to the same animation: with its atlas, by animation name alone, and by
    // name with the atlas's rate and looping overridden in the clip.
    const json data = {{"states", json::array({json{{"name", "Named"}, {"clip", {{"atlas", "props"}, {"animation", "props/spring"}}}},
                                               json{{"name", "Searched"}, {"clip", {{"animation", "props/spring"}}}},
                                               json{{"name", "Faster"}, {"clip", {{"animation", "props/spring"}, {"fps", 24}, {"loop", true}}}}})}};
    auto c = AnimatorController::fromJson(data, "Spring");
    for (const auto& s : c->states()) EXPECT_EQ(s.clip.frames, (std::vector<std::string>{"spring_0", "spring_1", "spring_2"}));
    EXPECT_FLOAT_EQ(c->states()[0].clip.fps, 12.0f);
    EXPECT_FALSE(c->states()[1].clip.loop);
    // The clip's own 24 fps replaces the atlas's 12, so three frames last 3 / 24 = 0.125 seconds;
    // at the atlas's rate it would be 0.25.
    EXPECT_FLOAT_EQ(c->states()[2].clip.length(), 0.125f);
    EXPECT_TRUE(c->states()[2].clip.loop);

    // An atlas name that climbs out of its folder is refused, even though the animation it asks
    // for exists in props.
    EXPECT_THROW(AnimatorController::fromJson(oneState(json{{"name", "X"}, {"clip", {{"atlas", "../props"}, {"animation", "props/spring"}}}}), "Bad"),
                 engine::ContentError);
}

TEST_F(AnimatorControllerTest, LoadingByNameIsCachedAndFailuresAreReportedOnce) {
    write("animators/Lamp.json", oneState(idle()));
    auto first = AnimatorController::load("Lamp");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Lamp");
    // Compares the pointers, so the second load has to hand back the same controller and not an
    // equal one read again.
    EXPECT_EQ(AnimatorController::load("Lamp"), first);

    // Written by hand because write() takes a json value and could not produce text that breaks
    // off in the middle.
    std::ofstream(assets / "animators/Torn.json") << "{\"states\": [";
    for (const char* name : {"Missing", "Torn", "../Lamp", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        // Emptied for each name, so the count below covers just the two loads of that name: both
        // return null, but only the first may report, which means that a failure is remembered as
        // well.
        errors.clear();
        EXPECT_EQ(AnimatorController::load(name), nullptr);
        EXPECT_EQ(AnimatorController::load(name), nullptr);
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(AnimatorControllerTest, TheSampleControllerMatchesTheGeneratedArt) {
    // Replaces the temporary folder set in SetUp with the real test assets; TearDown resets the
    // path as usual.
    engine::Paths::setAssetsPath(QUILLFIRE_TEST_ASSETS_DIR);
    auto sample = AnimatorController::load("SandboxSoldier");
    ASSERT_NE(sample, nullptr) << (errors.empty() ? "" : errors.front());
    EXPECT_GE(sample->findState("Run"), 0);
    // A length above zero shows that the clip was resolved to real frames and a usable rate.
    EXPECT_GT(sample->states()[static_cast<std::size_t>(sample->findState("Run"))].clip.length(), 0.0f);
}
