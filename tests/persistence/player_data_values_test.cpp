/*
 * Checks which values are let into the player's record from outside, by a JSON import and by the
 * load at start-up. Both tests run the same table of cases, so the two ways in must agree on what
 * is usable. A refused import leaves the stored record as it was, while a refused save file makes
 * Init turn to the backup. Values are planted through files and not through SetValue, because the
 * checks under test belong to reading those files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/persistence/json_record.h"
#include "game/persistence/nrbf/save_file_codec.h"
#include "game/persistence/save_commands.h"
#include "persistence/player_data_test_support.h"

namespace {

// One key with one text for it; usable says whether both the import and the start-up load must
// accept it.
struct ValueCase {
    const char* name;
    EnumPlayerDetails key;
    std::string value;
    bool usable;
};

// The level is passed as text and placed in the JSON without quotes, so it is read as a number.
// Apart from the level the entry stays the same, so a refusal can be traced to it.
std::string Weapon(const std::string& level) {
    return R"({"ArmoryWeaponModels":[{"EnumWeapon":1,"Level":)" + level + R"(,"IsUnlocked":true,"IsEquipped":false}]})";
}
std::string Grenade(const std::string& level) {
    return R"({"ArmoryGrenadeModels":[{"EnumGrenade":2,"Level":)" + level + "}]}";
}
std::string Star(int world, int stage, int stars) {
    return StageStarListModel({{world, stage, stars}}).ToJson();
}

// The cases sit on or near the limits: lives may be 0 but not -1, worlds end at 3, stages and
// levels at 5, and stars at 3. A level of 0 is refused, while 1 is accepted. The other cases cover
// repeated fields and purchase lists of the wrong shape. The table is a function-local static, so
// it is built on first use and shared by both tests.
const std::vector<ValueCase>& ValueCases() {
    static const std::vector<ValueCase> cases = {
        {"lives -1", EnumPlayerDetails::LivesCount, "-1", false},
        {"lives 0", EnumPlayerDetails::LivesCount, "0", true},
        {"gold -5", EnumPlayerDetails::Gold, "-5", false},
        {"gold 2147483647", EnumPlayerDetails::Gold, "2147483647", true},
        {"kills -1", EnumPlayerDetails::TotalEnemyKills, "-1", false},
        {"rescues -2", EnumPlayerDetails::CurrentRescues, "-2", false},
        {"extra-life stock -1", EnumPlayerDetails::PlusLife, "-1", false},
        {"world 99", EnumPlayerDetails::World, "99", false},
        {"world 0", EnumPlayerDetails::World, "0", false},
        {"world 3", EnumPlayerDetails::World, "3", true},
        {"stage 6", EnumPlayerDetails::Stage, "6", false},
        {"stage 5", EnumPlayerDetails::Stage, "5", true},
        {"weapon level 2147483647", EnumPlayerDetails::ArmoryWeapon, Weapon("2147483647"), false},
        {"weapon level 0", EnumPlayerDetails::ArmoryWeapon, Weapon("0"), false},
        {"weapon level 5", EnumPlayerDetails::ArmoryWeapon, Weapon("5"), true},
        {"grenade level 6", EnumPlayerDetails::ArmoryGrenade, Grenade("6"), false},
        {"grenade level 1", EnumPlayerDetails::ArmoryGrenade, Grenade("1"), true},
        {"stars -3", EnumPlayerDetails::StageStar, Star(1, 1, -3), false},
        {"stars 4", EnumPlayerDetails::StageStar, Star(1, 1, 4), false},
        {"stars 3", EnumPlayerDetails::StageStar, Star(3, 5, 3), true},
        {"stars of world 4", EnumPlayerDetails::StageStar, Star(4, 1, 1), false},
        {"stars of stage 9", EnumPlayerDetails::StageStar, Star(1, 9, 1), false},
        {"a weapon's level given twice", EnumPlayerDetails::ArmoryWeapon,
         R"({"ArmoryWeaponModels":[{"EnumWeapon":0,"Level":1,"Level":5}]})", false},
        {"a stars list given twice", EnumPlayerDetails::StageStar, R"({"StageStarModels":[],"StageStarModels":[]})",
         false},
        {"credited purchases none", EnumPlayerDetails::CreditedPurchaseIds, "[]", true},
        {"credited purchases two", EnumPlayerDetails::CreditedPurchaseIds, R"(["t-1","t-2"])", true},
        {"credited purchase that is a number", EnumPlayerDetails::CreditedPurchaseIds, "[7]", false},
        {"credited purchases as an object", EnumPlayerDetails::CreditedPurchaseIds, R"({"ids":[]})", false},
        {"credited purchases cut short", EnumPlayerDetails::CreditedPurchaseIds, R"(["t-1")", false},
    };
    return cases;
}

class PlayerDataValuesTest : public ::testing::Test {
protected:
    void SetUp() override { DatabaseQueryManager::SetForTests(SampleArmoryTables()); }

    // Runs the import command on a real file and returns its status, with the error text in err.
    int Import(const std::string& json, std::string& err) {
        const auto file = sandbox_.root() / "import.json";
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before the import opens it.
        std::ofstream(file, std::ios::binary) << json;
        std::ostringstream out, errors;
        const int status = RunSaveImport(file.string(), out, errors);
        err = errors.str();
        return status;
    }

    PlayerDataSandbox sandbox_;
};

// Wraps one value in a complete record. The key is written as its number and the value as a JSON
// string, so a value that is itself JSON is escaped by dump and arrives as text.
std::string ImportJson(EnumPlayerDetails key, const std::string& value) {
    JsonRecord::Json entry = {{"EnumPlayerDetails", static_cast<int32_t>(key)}, {"Value", value}};
    JsonRecord::Json root = {{"PlayerDataDetails", JsonRecord::Json::array({entry})}};
    return root.dump();
}

TEST_F(PlayerDataValuesTest, ImportAcceptsOnlyValuesTheGameCanUse) {
    for (const auto& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        PlayerDataManager::ResetForTests();
        PlayerDataManager::CreateNewPlayerData();
        PlayerDataManager::SetValue(EnumPlayerDetails::PlayerName, "Quill");
        // The record as it stands before the import; a refused import must leave the file equal to
        // it.
        const std::string before = PlayerDataManager::GetPlayerDataJson();

        std::string err;
        const int status = Import(ImportJson(c.key, c.value), err);

        auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
        ASSERT_TRUE(saved);
        if (c.usable) {
            EXPECT_EQ(status, 0) << err;
            // Entry 0 held the name "Quill" before. Finding the imported value there shows that an
            // import replaces the whole record and does not merge into it.
            EXPECT_EQ(saved->PlayerDataDetails.at(0).Value, c.value);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_NE(err.find("unchanged"), std::string::npos) << err;
            EXPECT_NE(err.find(ToString(c.key)), std::string::npos) << "the refusal names the key: " << err;
            EXPECT_EQ(PlayerDataManager::EncodePlayerDataJson(*saved), before);
        }
    }
}

TEST_F(PlayerDataValuesTest, TheStartUpLoadAcceptsOnlyValuesTheGameCanUse) {
    // Encodes a save whose name entry is "Quill", while the backup below is named "Backup". After
    // Init the name alone tells which of the two files was loaded.
    auto saveOf = [](EnumPlayerDetails key, const std::string& value) {
        auto model = std::make_shared<PlayerDataModel>();
        model->PlayerDataDetails = {{EnumPlayerDetails::PlayerName, "Quill"}, {key, value}};
        nrbf::SaveFileData data;
        data.Set(0, model);
        return nrbf::EncodeSaveFile(data);
    };
    auto backup = std::make_shared<PlayerDataModel>();
    backup->PlayerDataDetails = {{EnumPlayerDetails::PlayerName, "Backup"}};
    nrbf::SaveFileData backupData;
    backupData.Set(0, backup);
    const std::string backupBytes = nrbf::EncodeSaveFile(backupData);

    for (const auto& c : ValueCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own sandbox, so no file, live record or recovery notice carries over.
        // It must exist before the two paths are asked for, since they depend on the data
        // directory it sets up.
        PlayerDataSandbox sandbox;
        std::ofstream(SaveLoadDataManager::BackupPath(), std::ios::binary) << backupBytes;
        std::ofstream(SaveLoadDataManager::SavePath(), std::ios::binary) << saveOf(c.key, c.value);

        PlayerDataManager::Init();

        // A notice is expected exactly when the backup had to be used; a usable save must load
        // without one.
        const auto notice = SaveLoadDataManager::TakeRecoveryNotice();
        if (c.usable) {
            EXPECT_FALSE(notice) << *notice;
            EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerName), "Quill") << "the save was loaded";
        } else {
            ASSERT_TRUE(notice) << "the save is damaged";
            EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlayerName), "Backup") << "the backup was loaded";
        }
    }
}

TEST_F(PlayerDataValuesTest, AnImportWithAFieldGivenTwiceIsRefused) {
    // In each case a field is repeated at a different depth: the root, an entry's key, an entry's
    // value. The values look plausible by themselves, so the repetition has to be the reason for
    // the refusal, and the error text is checked for it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"the detail list twice", R"({"PlayerDataDetails":[],"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"9"}]})"},
        {"an entry's key twice", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"EnumPlayerDetails":5,"Value":"2"}]})"},
        {"an entry's value twice", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"1","Value":"9"}]})"},
    };
    // One empty record serves all the cases, because a refused import must not change it.
    PlayerDataManager::CreateNewPlayerData();
    for (const auto& [name, json] : cases) {
        SCOPED_TRACE(name);
        std::string err;
        EXPECT_EQ(Import(json, err), 1);
        EXPECT_NE(err.find("appears twice"), std::string::npos) << err;
        EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(), R"({"PlayerDataDetails":[]})");
    }
}

}  // namespace
