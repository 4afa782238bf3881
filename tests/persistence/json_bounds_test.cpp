/*
 * Checks that JSON text past its limits on size, depth or repeated keys is refused with a short
 * reason. The first tests call the bounded parsers directly with small texts and hand-set limits.
 * The fixture then starts a new player record in a sandbox and sends text nested 100,000 levels
 * deep through save import, the cloud copy, stored lists and save show. Those routes must end in
 * std::invalid_argument naming the depth, and the gold set beforehand must still read 640.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/bounded_json.h"
#include "game/persistence/save_commands.h"
#include "persistence/player_data_test_support.h"

namespace {

// Puts the opening brackets before the closing ones, so Nested(3) gives "[[[]]]": well-formed JSON
// that can be refused for its depth or size but not for its syntax.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(BoundedJson, RefusesTextPastItsBoundsWithAPlainReason) {
    struct Case {
        const char* name;
        std::string text;
        engine::JsonLimits limits;
        const char* error;  // empty: the text parses
    };
    // With a limit of 3, [{"a":[1]}] just fits: array, object, array. One more bracket makes 4 and
    // is refused. The last field, when true, refuses a key repeated within one object.
    const engine::JsonLimits depth3{1024, 3, false};
    const engine::JsonLimits unique{1024, 8, true};
    const std::vector<Case> cases = {
        {"a scalar", "5", depth3, ""},
        {"as deep as allowed", "[{\"a\":[1]}]", depth3, ""},
        {"one level deeper", "[{\"a\":[[1]]}]", depth3, "nested deeper than 3 levels"},
        {"100 000 levels", Nested(100000), {}, "nested deeper than 128 levels"},
        {"brackets inside a text do not count", "[\"[[[[{{{{\"]", depth3, ""},
        {"an escaped quote does not end the text", R"(["\"[[[[", "]]]]"])", depth3, ""},
        {"larger than allowed", std::string(2000, ' ') + "1", depth3, "larger than 1024 bytes"},
        {"a key twice, allowed", R"({"a":1,"a":2})", depth3, ""},
        {"a key twice, refused", R"({"a":1,"a":2})", unique, "the key \"a\" appears twice"},
        {"one key in two objects", R"({"a":{"a":1},"b":{"a":2}})", unique, ""},
        {"a key twice in an inner object", R"({"a":{"b":1,"b":2}})", unique, "\"b\" appears twice"},
        {"not JSON", "{oops", depth3, "parse error"},
        {"empty", "", depth3, "parse error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto parsed = engine::parseJsonBounded(c.text, c.limits, &error);
        // The ordered parser is given no error string here, so only whether it accepts the text is
        // checked.
        auto ordered = engine::parseOrderedJsonBounded(c.text, c.limits);
        if (*c.error == '\0') {
            EXPECT_TRUE(parsed) << error;
            EXPECT_TRUE(ordered);
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_FALSE(ordered);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        }
    }
}

TEST(BoundedJson, OrderedDocumentsKeepTheirMemberOrder) {
    auto parsed = engine::parseOrderedJsonBounded(R"({"b":1,"a":2})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->dump(), R"({"b":1,"a":2})");
}

class DeepJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseQueryManager::SetForTests(SampleArmoryTables());
        PlayerDataManager::CreateNewPlayerData();
        PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "640");
    }

    PlayerDataSandbox sandbox_;
};

TEST_F(DeepJsonTest, JsonNestedAHundredThousandDeepIsACleanErrorAtEveryPersistenceDoor) {
    const std::string deep = Nested(100000);
    // The brackets sit inside a quoted Value, so the outer document is only 3 levels deep; the
    // excess depth appears when that text is itself parsed as JSON.
    const std::string deepList = R"({"PlayerDataDetails":[{"EnumPlayerDetails":7,"Value":")" + deep + R"("}]})";
    struct Case {
        const char* door;
        std::function<void()> enter;  // throws std::invalid_argument with the reason, or fails the test
    };
    // RunSaveImport reports failure through its result and the error stream, so the message is
    // rethrown as std::invalid_argument and the loop's one catch block can judge it like the other
    // doors.
    auto import = [this](const std::string& text) {
        const auto file = sandbox_.root() / "deep.json";
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the import opens it.
        std::ofstream(file, std::ios::binary) << text;
        std::ostringstream out, err;
        EXPECT_EQ(RunSaveImport(file.string(), out, err), 1);
        throw std::invalid_argument(err.str());
    };
    const std::vector<Case> cases = {
        {"save import of a record nested deep", [&] { import(deep); }},
        {"save import of a stored list nested deep", [&] { import(deepList); }},
        {"a cloud copy with a stored list nested deep", [&] { PlayerDataManager::SetPlayerDataJson(deepList); }},
        {"a stars list kept in the save, read in play",
         [&] {
             PlayerDataManager::SetValue(EnumPlayerDetails::StageStar, deep);
             StageStarListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::StageStar));
         }},
        {"save show of a save holding such a stars list",
         [&] {
             PlayerDataManager::SetValue(EnumPlayerDetails::StageStar, deep);
             std::ostringstream out, err;
             EXPECT_EQ(RunSaveShow(out, err), 1);
             throw std::invalid_argument(err.str());
         }},
        {"a weapon list kept in the save, read in play",
         [&] {
             PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon, R"({"ArmoryWeaponModels":)" + deep + "}");
             ArmoryWeaponListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon));
         }},
    };
    // The cases run in order on one player record with no reset between them, so the gold is
    // checked after each to show that the refused text did not replace the record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.door);
        try {
            c.enter();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("nested deeper than"), std::string::npos) << error.what();
        }
        EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "640");
    }
}

}  // namespace
