/*
 * Checks the JSON form of a player record in both directions, along with the lists stored inside
 * it as text. The PlayerDataJsonTest cases export the current record or adopt one through
 * SetPlayerDataJson, then compare what is in memory with what LoadObject reads from the save.
 * Adoption is all or nothing: a refused text must leave both untouched. The PlayerDataListJson
 * cases need no record or sandbox and test the list models' ToJson and FromJson directly.
 */
#include <gtest/gtest.h>

#include "game/persistence/credited_purchase_models.h"
#include "persistence/player_data_test_support.h"

namespace {

class PlayerDataJsonTest : public ::testing::Test {
protected:
    // The tables are set before the record is created, and each test begins with a record that has
    // no entries, so the expected texts list just what the test itself adds.
    void SetUp() override {
        DatabaseQueryManager::SetForTests(SampleArmoryTables());
        PlayerDataManager::CreateNewPlayerData();
    }
    PlayerDataSandbox sandbox_;
};

TEST_F(PlayerDataJsonTest, TheCloudFormListsEntriesInOrderWithListsAsEscapedTexts) {
    PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "250");
    // Reading a list key that isn't stored yet adds an entry with an empty list. That is why key 2
    // shows up in the output between the gold and the name, in the order of first use.
    PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon);
    PlayerDataManager::SetValue(EnumPlayerDetails::PlayerName, "Ann \"Ace\"");

    EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(),
              R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"250"},)"
              R"({"EnumPlayerDetails":2,"Value":"{\"ArmoryWeaponModels\":[]}"},)"
              R"({"EnumPlayerDetails":21,"Value":"Ann \"Ace\""}]})");
}

TEST_F(PlayerDataJsonTest, AnAdoptedRecordComesBackWithTheSameEntriesInTheSameOrder) {
    // The keys are deliberately out of numeric order, and the texts vary in style, such as "True"
    // beside "false" and a time in month/day form. An export that sorted the entries or tidied
    // their values would no longer match.
    const std::string cloud =
        R"({"PlayerDataDetails":[{"EnumPlayerDetails":16,"Value":"false"},)"
        R"({"EnumPlayerDetails":4,"Value":"1200"},)"
        R"({"EnumPlayerDetails":7,"Value":"{\"StageStarModels\":[{\"World\":1,\"Stage\":1,\"Stars\":3}]}"},)"
        R"({"EnumPlayerDetails":10,"Value":"True"},)"
        R"({"EnumPlayerDetails":9,"Value":"3/5/2024 2:07:09 PM"},)"
        R"({"EnumPlayerDetails":0,"Value":"ABC123"}]})";

    PlayerDataManager::SetPlayerDataJson(cloud);

    EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(), cloud);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "1200");
    // The text keeps its capital letter in the record, yet GetBool reads "True" as true.
    EXPECT_TRUE(PlayerDataManager::GetBool(EnumPlayerDetails::HasRateGame));
    auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    // The record is loaded back from the save without any further write, so adoption itself must
    // have stored it.
    ASSERT_TRUE(saved);
    EXPECT_EQ(PlayerDataManager::EncodePlayerDataJson(*saved), cloud) << "the adopted record is saved at once";
}

TEST_F(PlayerDataJsonTest, AdoptingDoesNotUnlockItemsOrStampTheVersion) {
    // With just a world entry of 3 in the text, any item list or version entry added during
    // adoption would appear as an extra entry in the export.
    PlayerDataManager::SetPlayerDataJson(R"({"PlayerDataDetails":[{"EnumPlayerDetails":5,"Value":"3"}]})");
    EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(), R"({"PlayerDataDetails":[{"EnumPlayerDetails":5,"Value":"3"}]})");
}

TEST_F(PlayerDataJsonTest, EntriesOfUnknownKeysAreKeptAndUnknownFieldsIgnored) {
    // Key 40 appears twice and both entries survive in order, whereas a repeated known key such as
    // 4 is refused. Unknown fields are dropped: neither "Extra" nor "Other" comes back in the
    // export.
    PlayerDataManager::SetPlayerDataJson(
        R"({"PlayerDataDetails":[{"EnumPlayerDetails":40,"Value":"x"},{"EnumPlayerDetails":40,"Value":"y","Extra":1}],"Other":2})");
    EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(),
              R"({"PlayerDataDetails":[{"EnumPlayerDetails":40,"Value":"x"},{"EnumPlayerDetails":40,"Value":"y"}]})");
}

TEST_F(PlayerDataJsonTest, RefusedJsonLeavesTheRecordAndTheFileAsTheyWere) {
    struct Case {
        const char* why;
        std::string json;
    };
    // The first rows break the outer structure, the later ones the text of a single entry, which
    // is checked by its key. For example, 99999999999 is a valid JSON text value but lies above
    // the int32 maximum of 2147483647, and the weapon and gear rows fail on a field inside the
    // nested list.
    const std::vector<Case> cases = {
        {"not JSON", "{\"PlayerDataDetails\":["},
        {"empty text", ""},
        {"not an object", "[1,2]"},
        {"no detail list", "{}"},
        {"detail list of the wrong type", R"({"PlayerDataDetails":{}})"},
        {"entry that is no object", R"({"PlayerDataDetails":[4]})"},
        {"entry without a key", R"({"PlayerDataDetails":[{"Value":"1"}]})"},
        {"entry without a value", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4}]})"},
        {"key that is text", R"({"PlayerDataDetails":[{"EnumPlayerDetails":"4","Value":"1"}]})"},
        {"value that is a number", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":1}]})"},
        {"key twice", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"1"},{"EnumPlayerDetails":4,"Value":"2"}]})"},
        {"gold that is no number", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"lots"}]})"},
        {"world past int32", R"({"PlayerDataDetails":[{"EnumPlayerDetails":5,"Value":"99999999999"}]})"},
        {"empty power-up stock", R"({"PlayerDataDetails":[{"EnumPlayerDetails":27,"Value":""}]})"},
        {"tutorial flag that is no boolean", R"({"PlayerDataDetails":[{"EnumPlayerDetails":16,"Value":"maybe"}]})"},
        {"weapon list that is no JSON", R"({"PlayerDataDetails":[{"EnumPlayerDetails":2,"Value":"{oops"}]})"},
        {"weapon level that is text",
         R"({"PlayerDataDetails":[{"EnumPlayerDetails":2,"Value":"{\"ArmoryWeaponModels\":[{\"EnumWeapon\":0,\"Level\":\"3\"}]}"}]})"},
        {"gear flag that is a number",
         R"({"PlayerDataDetails":[{"EnumPlayerDetails":14,"Value":"{\"ArmoryFeetModels\":[{\"IsSold\":1}]}"}]})"},
        {"star list that is an array", R"({"PlayerDataDetails":[{"EnumPlayerDetails":7,"Value":"[]"}]})"},
    };
    // A gold value that none of the cases contains makes a partly adopted record visible in the
    // comparisons below.
    PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "321");
    const auto before = PlayerDataManager::GetPlayerDataJson();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_THROW(PlayerDataManager::SetPlayerDataJson(c.json), std::invalid_argument);
        // Memory and file are both checked after every row, so damage is reported under the case
        // that caused it and not under a later one.
        EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(), before);
        auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
        ASSERT_TRUE(saved);
        EXPECT_EQ(PlayerDataManager::EncodePlayerDataJson(*saved), before);
    }
}

TEST_F(PlayerDataJsonTest, ARefusalSaysWhichEntryIsWrong) {
    try {
        PlayerDataManager::SetPlayerDataJson(
            R"({"PlayerDataDetails":[{"EnumPlayerDetails":5,"Value":"2"},{"EnumPlayerDetails":4,"Value":"12abc"}]})");
        // FAIL records the failure and returns from the test; it doesn't throw, so the handler
        // below sees just the refusal.
        FAIL() << "accepted gold that is no number";
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        // Entries are counted from 1 in the message: the valid world entry is number 1, so the bad
        // gold is entry 2. The key's name and the offending text must be there as well.
        EXPECT_NE(message.find("entry 2"), std::string::npos) << message;
        EXPECT_NE(message.find("Gold"), std::string::npos) << message;
        EXPECT_NE(message.find("12abc"), std::string::npos) << message;
    }
}

// A text such as "someday" is adopted under key 8, unlike the number, flag and list entries, whose
// texts are checked before the record is replaced.
TEST_F(PlayerDataJsonTest, TimesAreNotCheckedOnAdoption) {
    // A stored time that does not parse is handled by the screen that reads it.
    EXPECT_NO_THROW(PlayerDataManager::SetPlayerDataJson(
        R"({"PlayerDataDetails":[{"EnumPlayerDetails":8,"Value":"someday"}]})"));
}

// The models are filled by position, so a change in the order of their fields would alter these
// texts. Enums are written as numbers, for example ShotGun as 2. Weapons and grenades carry a
// level, while the wearable lists have IsSold as their last field instead.
TEST(PlayerDataListJson, ListsAreWrittenInFieldOrderWithoutWhiteSpace) {
    ArmoryWeaponListModel weapons({{EnumWeapon::ShotGun, 3, true, false}});
    EXPECT_EQ(weapons.ToJson(),
              R"({"ArmoryWeaponModels":[{"EnumWeapon":2,"Level":3,"IsUnlocked":true,"IsEquipped":false}]})");
    ArmoryGrenadeListModel grenades({{EnumGrenade::LandMine, 5, false, true}});
    EXPECT_EQ(grenades.ToJson(),
              R"({"ArmoryGrenadeModels":[{"EnumGrenade":2,"Level":5,"IsUnlocked":false,"IsEquipped":true}]})");
    ArmoryHeadListModel heads({{EnumHead::GasMaskHead, true, false, true}});
    EXPECT_EQ(heads.ToJson(),
              R"({"ArmoryHeadModels":[{"EnumHead":3,"IsUnlocked":true,"IsEquipped":false,"IsSold":true}]})");
    ArmoryBodyListModel bodies({{EnumBody::SummerMaleBody, true, true, true}});
    EXPECT_EQ(bodies.ToJson(),
              R"({"ArmoryBodyModels":[{"EnumBody":1,"IsUnlocked":true,"IsEquipped":true,"IsSold":true}]})");
    ArmoryArmsListModel arms({{EnumArms::SummerFemaleArms, false, false, false}});
    EXPECT_EQ(arms.ToJson(),
              R"({"ArmoryArmsModels":[{"EnumArms":2,"IsUnlocked":false,"IsEquipped":false,"IsSold":false}]})");
    ArmoryFeetListModel feet({{EnumFeet::DefaultFeet, true, true, true}});
    EXPECT_EQ(feet.ToJson(), R"({"ArmoryFeetModels":[{"EnumFeet":0,"IsUnlocked":true,"IsEquipped":true,"IsSold":true}]})");
    // Three different numbers are used so that swapped fields would be noticed: world 2, stage 3,
    // one star.
    StageStarListModel stars({{2, 3, 1}});
    EXPECT_EQ(stars.ToJson(), R"({"StageStarModels":[{"World":2,"Stage":3,"Stars":1}]})");
}

TEST(PlayerDataListJson, DecodingIgnoresUnknownFieldsAndDefaultsMissingOnes) {
    auto weapons = ArmoryWeaponListModel::FromJson(
        R"({"ArmoryWeaponModels":[{"EnumWeapon":1,"Colour":"red"},{"Level":4,"IsEquipped":true}],"Note":"x"})");
    ASSERT_EQ(weapons.ArmoryWeaponModels.size(), 2u);
    // Missing fields become zero or false, so the first weapon gets level 0. The second has no
    // EnumWeapon and falls back to DefaultWeapon while keeping its level 4.
    EXPECT_EQ(weapons.ArmoryWeaponModels[0], (ArmoryWeaponModel{EnumWeapon::MachineGun, 0, false, false}));
    EXPECT_EQ(weapons.ArmoryWeaponModels[1], (ArmoryWeaponModel{EnumWeapon::DefaultWeapon, 4, false, true}));

    // An object without its list reads as an empty list here, whereas a whole player record
    // without PlayerDataDetails is refused on adoption.
    EXPECT_TRUE(ArmoryHeadListModel::FromJson("{}").ArmoryHeadModels.empty());
    auto stars = StageStarListModel::FromJson(R"({"StageStarModels":[{"Stage":4}]})");
    ASSERT_EQ(stars.StageStarModels.size(), 1u);
    EXPECT_EQ(stars.StageStarModels[0], (StageStarModel{0, 4, 0}));
}

TEST(PlayerDataListJson, EveryListSurvivesARoundTrip) {
    ArmoryWeaponListModel weapons({{EnumWeapon::GrenadeLauncher, 5, true, true}, {EnumWeapon::DefaultWeapon, 1, true, false}});
    EXPECT_EQ(ArmoryWeaponListModel::FromJson(weapons.ToJson()), weapons);
    ArmoryGrenadeListModel grenades({{EnumGrenade::Molotov, 2, true, false}});
    EXPECT_EQ(ArmoryGrenadeListModel::FromJson(grenades.ToJson()), grenades);
    ArmoryArmsListModel arms({{EnumArms::GasMaskArms, true, true, true}});
    EXPECT_EQ(ArmoryArmsListModel::FromJson(arms.ToJson()), arms);
    // World 3 stands before world 1, so sorting the items on either side would break the equality.
    StageStarListModel stars({{3, 5, 3}, {1, 1, 0}});
    EXPECT_EQ(StageStarListModel::FromJson(stars.ToJson()), stars);
}

// Unlike the other lists, the ids are stored as a bare JSON array with no object around it.
TEST(PlayerDataListJson, CreditedPurchasesAreAPlainListThatKeepsTheLatestIds) {
    CreditedPurchaseListModel credited;
    EXPECT_EQ(credited.ToJson(), "[]");
    credited.Add("t-1");
    credited.Add("t-2");
    EXPECT_EQ(credited.ToJson(), R"(["t-1","t-2"])");
    EXPECT_EQ(CreditedPurchaseListModel::FromJson(credited.ToJson()), credited);
    EXPECT_TRUE(credited.Contains("t-2"));
    EXPECT_FALSE(credited.Contains("t-3"));

    // Together with the two ids above, Kept + 2 ids have been added, two more than the list holds.
    // So t-1 and t-2 drop out, and the newest id, whose number is Kept + 2, stands at the end.
    for (std::size_t i = 3; i <= CreditedPurchaseListModel::Kept + 2; ++i) credited.Add("t-" + std::to_string(i));
    ASSERT_EQ(credited.TransactionIds.size(), CreditedPurchaseListModel::Kept);
    EXPECT_FALSE(credited.Contains("t-1")) << "the oldest go first";
    EXPECT_FALSE(credited.Contains("t-2"));
    EXPECT_EQ(credited.TransactionIds.back(), "t-" + std::to_string(CreditedPurchaseListModel::Kept + 2));
}

}  // namespace
