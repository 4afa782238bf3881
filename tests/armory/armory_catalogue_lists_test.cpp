/*
 * Checks how the player's stored armory lists are completed from the catalogue tables, written
 * back, searched and unlocked. A test usually stores a list as JSON through PlayerDataManager,
 * reads it back through ArmoryDatabaseManager and compares the typed entries. Reading is not free
 * of effects: a list that lacks catalogue kinds gains them and is saved, while a complete one
 * leaves the save file alone. The managers are static, so each test begins with the sample tables
 * and a new player.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/armory/armory_database_manager.h"
#include "persistence/player_data_test_support.h"

namespace {

class ArmoryCatalogueListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sandbox member is built before SetUp runs, so the new player is already created
        // inside it. The tables come first, so they are in place for everything that reads the
        // catalogue.
        DatabaseQueryManager::SetForTests(SampleArmoryTables());
        PlayerDataManager::CreateNewPlayerData();
    }
    PlayerDataSandbox sandbox_;
};

TEST_F(ArmoryCatalogueListsTest, ANewPlayersMergedListsAreTheDefaultLists) {
    // Weapons and grenades read kind, level, unlocked, equipped. Only the default entry starts
    // unlocked and equipped; everything else is listed but locked at level 1.
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryWeaponList().ArmoryWeaponModels,
              (std::vector<ArmoryWeaponModel>{{EnumWeapon::DefaultWeapon, 1, true, true},
                                              {EnumWeapon::MachineGun, 1, false, false},
                                              {EnumWeapon::ShotGun, 1, false, false},
                                              {EnumWeapon::GrenadeLauncher, 1, false, false}}));
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryGrenadeList().ArmoryGrenadeModels,
              (std::vector<ArmoryGrenadeModel>{{EnumGrenade::DefaultGrenade, 1, true, true},
                                               {EnumGrenade::Molotov, 1, false, false},
                                               {EnumGrenade::LandMine, 1, false, false}}));
    // Clothing entries carry three flags and no level, and only the default piece starts with all
    // three set.
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryHeadList().ArmoryHeadModels,
              (std::vector<ArmoryHeadModel>{{EnumHead::DefaultHead, true, true, true},
                                            {EnumHead::SummerMaleHead, true, false, false},
                                            {EnumHead::SummerFemaleHead, true, false, false},
                                            {EnumHead::GasMaskHead, true, false, false}}));
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryBodyList().ArmoryBodyModels,
              (std::vector<ArmoryBodyModel>{{EnumBody::DefaultBody, true, true, true},
                                            {EnumBody::SummerMaleBody, true, false, false},
                                            {EnumBody::SummerFemaleBody, true, false, false},
                                            {EnumBody::GasMaskBody, true, false, false}}));
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryArmsList().ArmoryArmsModels,
              (std::vector<ArmoryArmsModel>{{EnumArms::DefaultArms, true, true, true},
                                            {EnumArms::SummerMaleArms, true, false, false},
                                            {EnumArms::SummerFemaleArms, true, false, false},
                                            {EnumArms::GasMaskArms, true, false, false}}));
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryFeetList().ArmoryFeetModels,
              (std::vector<ArmoryFeetModel>{{EnumFeet::DefaultFeet, true, true, true},
                                            {EnumFeet::SummerMaleFeet, true, false, false},
                                            {EnumFeet::SummerFemaleFeet, true, false, false},
                                            {EnumFeet::GasMaskFeet, true, false, false}}));
}

TEST_F(ArmoryCatalogueListsTest, ReadingAListStoresTheCompletedList) {
    auto feet = ArmoryDatabaseManager::GetArmoryFeetList();
    // The read itself stored the list: nothing else in this test writes a value.
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryFeet), feet.ToJson());
    auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_TRUE(saved);
    // A single detail in the save means that only the list that was read is stored, not all six.
    ASSERT_EQ(saved->PlayerDataDetails.size(), 1u);
    EXPECT_EQ(saved->PlayerDataDetails[0].Value, feet.ToJson());
}

// Reading a list that is already complete changes nothing, so nothing is written: a stage start
// reads all six lists and must leave the save file as it was.
TEST_F(ArmoryCatalogueListsTest, ReadingACompleteListWritesNothing) {
    // Tells a write from no write by the file's inode, which works because saving puts a new file
    // in place of the old one. The last check of this test depends on that too. Zero stands for no
    // file.
    const auto inodeOfSave = [] {
        struct stat info {};
        return ::stat(SaveLoadDataManager::SavePath().c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto readAll = [] {
        ArmoryDatabaseManager::GetArmoryWeaponList();
        ArmoryDatabaseManager::GetArmoryGrenadeList();
        ArmoryDatabaseManager::GetArmoryHeadList();
        ArmoryDatabaseManager::GetArmoryBodyList();
        ArmoryDatabaseManager::GetArmoryArmsList();
        ArmoryDatabaseManager::GetArmoryFeetList();
    };
    // The first round completes and stores the lists of the new player; only the second round is
    // the one that must not write.
    readAll();
    const auto written = inodeOfSave();
    ASSERT_NE(written, 0u);
    readAll();
    EXPECT_EQ(inodeOfSave(), written);

    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon,
                                ArmoryWeaponListModel({{EnumWeapon::DefaultWeapon, 3, true, true}}).ToJson());
    // Taken after SetValue, which saves as well, so the difference below can only come from the
    // read.
    const auto shortened = inodeOfSave();
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryWeaponList().ArmoryWeaponModels.size(), 4u);
    EXPECT_NE(inodeOfSave(), shortened) << "completing a list that lacked kinds stores it";
}

TEST_F(ArmoryCatalogueListsTest, AStoredListGainsTheMissingKindsAfterItsOwnEntries) {
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon,
                                ArmoryWeaponListModel({{EnumWeapon::DefaultWeapon, 3, true, true}}).ToJson());
    // The stored entry keeps its level 3 and its place in front; the three absent kinds follow in
    // catalogue order with their default values.
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryWeaponList().ArmoryWeaponModels,
              (std::vector<ArmoryWeaponModel>{{EnumWeapon::DefaultWeapon, 3, true, true},
                                              {EnumWeapon::MachineGun, 1, false, false},
                                              {EnumWeapon::ShotGun, 1, false, false},
                                              {EnumWeapon::GrenadeLauncher, 1, false, false}}));
}

TEST_F(ArmoryCatalogueListsTest, StoredEntriesAreNeverChangedReorderedOrRemoved) {
    // Deliberately odd content: the land mine twice with different values, and a kind 7 that the
    // catalogue does not list. Completion only asks which kinds are absent, so it neither merges
    // the double nor drops the stranger.
    const std::vector<ArmoryGrenadeModel> stored = {{EnumGrenade::LandMine, 4, true, false},
                                                    {EnumGrenade::LandMine, 2, false, true},
                                                    {static_cast<EnumGrenade>(7), 1, true, false}};
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryGrenade, ArmoryGrenadeListModel(stored).ToJson());

    auto expected = stored;
    // The land mine is already there, so only the default grenade and the Molotov are added,
    // behind the three stored entries.
    expected.push_back({EnumGrenade::DefaultGrenade, 1, true, true});
    expected.push_back({EnumGrenade::Molotov, 1, false, false});
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryGrenadeList().ArmoryGrenadeModels, expected);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryGrenadeList().ArmoryGrenadeModels, expected) << "a second read adds nothing";
}

TEST_F(ArmoryCatalogueListsTest, AChangedCopyChangesNothingUntilItIsStored) {
    auto weapons = ArmoryDatabaseManager::GetArmoryWeaponList();
    // Index 2 is the shotgun, at level 1 by default. The change is made to the caller's own copy,
    // so the next read still gives 1 until the list is stored.
    weapons.ArmoryWeaponModels[2].Level = 5;
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryWeaponList().ArmoryWeaponModels[2].Level, 1);
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon, weapons.ToJson());
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryWeaponList().ArmoryWeaponModels[2].Level, 5);
}

TEST_F(ArmoryCatalogueListsTest, WithTwoEquippedEntriesTheFirstIsTheSlotsItem) {
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryHead,
                                ArmoryHeadListModel({{EnumHead::DefaultHead, true, false, true},
                                                     {EnumHead::GasMaskHead, true, true, true},
                                                     {EnumHead::SummerMaleHead, true, true, true}})
                                    .ToJson());
    const auto heads = ArmoryDatabaseManager::GetArmoryHeadList();
    // The default head comes first in the list but is passed over, because its second flag is
    // false. The gas mask and the summer head both have it set, and the earlier of the two wins.
    const auto* equipped = ArmoryDatabaseManager::FindEquipped(heads);
    ASSERT_NE(equipped, nullptr);
    EXPECT_EQ(equipped->EnumHead, EnumHead::GasMaskHead);

    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon,
                                ArmoryWeaponListModel({{EnumWeapon::DefaultWeapon, 1, true, false}}).ToJson());
    const auto weapons = ArmoryDatabaseManager::GetArmoryWeaponList();
    // The only stored weapon is not equipped, and the entries added on reading are not either. The
    // search then returns null instead of falling back to the default weapon, so callers have to
    // expect it.
    EXPECT_EQ(ArmoryDatabaseManager::FindEquipped(weapons), nullptr);
}

TEST_F(ArmoryCatalogueListsTest, AStoredListThatIsNoJsonFailsTheReader) {
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryBody, "{broken");
    // The error reaches the caller, and the next check shows that the unreadable text stays
    // stored. Replacing it with a default list would wipe out whatever the player had.
    EXPECT_THROW(ArmoryDatabaseManager::GetArmoryBodyList(), std::invalid_argument);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryBody), "{broken");
}

TEST_F(ArmoryCatalogueListsTest, UnlocksFollowTheReachedWorld) {
    struct Case {
        std::string world;
        std::vector<bool> weaponsUnlocked;   // Default, MachineGun, ShotGun, GrenadeLauncher
        std::vector<bool> grenadesUnlocked;  // Default, Molotov, LandMine
    };
    // World 1 opens the machine gun, world 2 the shotgun and the Molotov, world 3 the grenade
    // launcher and the land mine. The rows below 1 and above 3 show that the ends hold: -1 behaves
    // like 0, and 7 like 3.
    const std::vector<Case> cases = {
        {"-1", {true, false, false, false}, {true, false, false}},
        {"0", {true, false, false, false}, {true, false, false}},
        {"1", {true, true, false, false}, {true, false, false}},
        {"2", {true, true, true, false}, {true, true, false}},
        {"3", {true, true, true, true}, {true, true, true}},
        {"7", {true, true, true, true}, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("World " + c.world);
        // A new player for each row, so that nothing unlocked by an earlier world is carried over
        // into the next.
        PlayerDataManager::CreateNewPlayerData();
        PlayerDataManager::SetValue(EnumPlayerDetails::World, c.world);
        PlayerDataManager::UnlockItems();

        std::vector<bool> weapons, grenades;
        for (const auto& entry : ArmoryDatabaseManager::GetArmoryWeaponList().ArmoryWeaponModels) {
            weapons.push_back(entry.IsUnlocked);
            // Unlocking must touch the unlocked flag alone: the level stays 1, and a newly opened
            // weapon is not equipped.
            EXPECT_EQ(entry.Level, 1);
            EXPECT_EQ(entry.IsEquipped, entry.EnumWeapon == EnumWeapon::DefaultWeapon);
        }
        for (const auto& entry : ArmoryDatabaseManager::GetArmoryGrenadeList().ArmoryGrenadeModels) {
            grenades.push_back(entry.IsUnlocked);
        }
        EXPECT_EQ(weapons, c.weaponsUnlocked);
        EXPECT_EQ(grenades, c.grenadesUnlocked);
    }
}

TEST_F(ArmoryCatalogueListsTest, AWorldThatIsNoNumberStopsTheUnlock) {
    // Any text can be stored as the world; it is read as a number only when items are unlocked, so
    // the error appears there.
    PlayerDataManager::SetValue(EnumPlayerDetails::World, "two");
    EXPECT_THROW(PlayerDataManager::UnlockItems(), std::invalid_argument);
}

TEST_F(ArmoryCatalogueListsTest, UnlockingKeepsTheRestOfTheEntry) {
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon,
                                ArmoryWeaponListModel({{EnumWeapon::ShotGun, 4, false, true}}).ToJson());
    PlayerDataManager::UnlockItem(EnumWeapon::ShotGun);
    const auto weapons = ArmoryDatabaseManager::GetArmoryWeaponList();
    // Level 4 and the equipped flag survive, and only the locked flag has turned. The shotgun is
    // at index 0 because stored entries stay in front of the added ones.
    EXPECT_EQ(weapons.ArmoryWeaponModels[0], (ArmoryWeaponModel{EnumWeapon::ShotGun, 4, true, true}));

    // The stored text is compared, so a second unlock of the same weapon may neither flip the flag
    // back nor add another entry.
    const auto before = PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon);
    PlayerDataManager::UnlockItem(EnumWeapon::ShotGun);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon), before);
}

}  // namespace
