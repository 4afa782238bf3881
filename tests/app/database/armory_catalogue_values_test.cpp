/*
 * Checks how ArmoryDatabaseManager turns catalogue rows and the player's stored armory lists into
 * damage, ammunition, price and life values. The first test passes rows and levels in directly.
 * The fixture tests go the full way: a kind's name gives its id, the stored list gives the level,
 * and the two select one column of one row. Both inputs are shared static state, the tables in
 * DatabaseQueryManager and the lists in PlayerDataManager, so a test must set them before it asks.
 * Where no value exists the answer is -1, except for the life bonus, which is 0.
 */
#include <gtest/gtest.h>

#include "game/app/database/armory_database_manager.h"
#include "persistence/player_data_test_support.h"

namespace {

// Fills only the five level columns; the three typed models in the test below are each built from
// such a row.
BaseArmoryLevelModel Row(int l1, int l2, int l3, int l4, int l5) {
    BaseArmoryLevelModel row;
    row.Level1 = l1;
    row.Level2 = l2;
    row.Level3 = l3;
    row.Level4 = l4;
    row.Level5 = l5;
    return row;
}

// Damage and ammunition read the column of the level itself, while cost reads the next one,
// because it is the price of moving up. Level 1 therefore gives damage 11 (Level1) but cost 32
// (Level2).
TEST(ArmoryCatalogueColumns, EachLevelReadsItsColumn) {
    // The tens digit marks the table and the units digit the column, so a wrong result shows at
    // once which cell was read: 24 can only be Level4 of ammunition.
    const ArmoryDamageModel damage{Row(11, 12, 13, 14, 15)};
    const ArmoryAmmoModel ammo{Row(21, 22, 23, 24, 25)};
    const ArmoryCostModel cost{Row(31, 32, 33, 34, 35)};
    struct Case {
        int level;
        int damage;
        int ammo;
        int cost;
    };
    // Levels -1, 0 and 6 lie outside the five columns and give -1 everywhere. Level 5 still has
    // damage and ammunition, but no sixth column exists to hold a further price, so its cost is
    // -1.
    const std::vector<Case> cases = {
        {-1, -1, -1, -1}, {0, -1, -1, -1}, {1, 11, 21, 32}, {2, 12, 22, 33}, {3, 13, 23, 34},
        {4, 14, 24, 35},  {5, 15, 25, -1}, {6, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryDamage(damage, c.level), c.damage);
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryAmmo(ammo, c.level), c.ammo);
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryCost(cost, c.level), c.cost);
    }
}

// Gives each test the sample tables and newly created player data. The sandbox is a member, so it
// is constructed before SetUp touches the player data and destroyed only after the test has ended.
class ArmoryCatalogueValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseQueryManager::SetForTests(SampleArmoryTables());
        PlayerDataManager::CreateNewPlayerData();
    }
    PlayerDataSandbox sandbox_;
};

// SampleArmoryTables: ShotGun has id 3 and Molotov id 6; LevelN of damage is 100*id+N,
// of ammunition 10*id+N and of cost 1000*id+N.
TEST_F(ArmoryCatalogueValuesTest, WeaponAndGrenadeValuesFollowTheStoredLevel) {
    struct Case {
        int level;
        int damage;
        int ammo;
        int cost;
    };
    // For ShotGun at level 3 this means damage 100*3+3 = 303, ammunition 10*3+3 = 33 and cost
    // 1000*3+4 = 3004, the cost again coming from the column after the level.
    const std::vector<Case> cases = {
        {0, -1, -1, -1}, {1, 301, 31, 3002}, {3, 303, 33, 3004}, {4, 304, 34, 3005}, {5, 305, 35, -1}, {6, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Both lists are rewritten on every pass with the same level, so one expected row can
        // serve the weapon and the grenade.
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon,
                                    ArmoryWeaponListModel({{EnumWeapon::ShotGun, c.level, true, false}}).ToJson());
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryGrenade,
                                    ArmoryGrenadeListModel({{EnumGrenade::Molotov, c.level, true, false}}).ToJson());
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryDamage(EnumWeapon::ShotGun), c.damage);
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryAmmo(EnumWeapon::ShotGun), c.ammo);
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryCost(EnumWeapon::ShotGun), c.cost);
        // Molotov's id is 3 higher than ShotGun's, which shifts damage by 300, ammunition by 30
        // and cost by 3000. The -1 answer carries no id and must not be shifted.
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryDamage(EnumGrenade::Molotov), c.damage == -1 ? -1 : c.damage + 300);
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryAmmo(EnumGrenade::Molotov), c.ammo == -1 ? -1 : c.ammo + 30);
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryCost(EnumGrenade::Molotov), c.cost == -1 ? -1 : c.cost + 3000);
    }
}

// ShotGun is stored twice, at levels 2 and 5. The search stops at the first entry, so the damage
// is 302 and not 305, and the DefaultWeapon entry ahead of it must not lend its level 4.
TEST_F(ArmoryCatalogueValuesTest, TheFirstStoredEntryOfAKindGivesItsLevel) {
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon,
                                ArmoryWeaponListModel({{EnumWeapon::DefaultWeapon, 4, true, true},
                                                       {EnumWeapon::ShotGun, 2, true, false},
                                                       {EnumWeapon::ShotGun, 5, true, false}})
                                    .ToJson());
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryDamage(EnumWeapon::ShotGun), 302);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryDamage(EnumWeapon::DefaultWeapon), 104);
}

// The stored list holds a single weapon. A lookup that filled in the absent kinds and saved the
// result would change the text, so the string is compared whole after the read.
TEST_F(ArmoryCatalogueValuesTest, TheDamageQuestionWritesNothing) {
    const std::string stored = ArmoryWeaponListModel({{EnumWeapon::MachineGun, 2, true, true}}).ToJson();
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon, stored);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryDamage(EnumWeapon::MachineGun), 202);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon), stored) << "the list was completed";
}

// Gear has no level: its price is always Level2 of the cost row (1000*14+2) and its life bonus
// Level1 of the damage row (100*14+1).
TEST_F(ArmoryCatalogueValuesTest, GearValuesDoNotDependOnTheItemsFlags) {
    // SummerFemaleBody has id 14: price 14002, life bonus 1401.
    for (int flags = 0; flags < 8; ++flags) {
        // Each bit of the counter drives one flag, so 0 to 7 covers all eight combinations; 5, for
        // example, is unlocked and sold but not equipped.
        const bool unlocked = flags & 1, equipped = flags & 2, sold = flags & 4;
        SCOPED_TRACE(std::to_string(flags));
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryBody,
                                    ArmoryBodyListModel({{EnumBody::SummerFemaleBody, unlocked, equipped, sold}}).ToJson());
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryCost(EnumBody::SummerFemaleBody), 14002);
        EXPECT_EQ(ArmoryDatabaseManager::GetArmoryLife(EnumBody::SummerFemaleBody), 1401);
    }
    // The test stores no head, arms or feet list, yet these values are found, since gear needs
    // only its id: 8, 19 and 21 here.
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryCost(EnumHead::DefaultHead), 8002);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryLife(EnumArms::GasMaskArms), 1901);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryCost(EnumFeet::SummerMaleFeet), 21002);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryLife(EnumFeet::SummerMaleFeet), 2101);
}

TEST_F(ArmoryCatalogueValuesTest, IdentityIsTheFirstRowWithTheExactName) {
    auto tables = SampleArmoryTables();
    // The lower-case name sits ahead of the real row and the exact duplicate comes last. Ignoring
    // case would give 50 and taking the last match 60; only an exact, first-match search gives 3.
    tables.armoryModels.insert(tables.armoryModels.begin() + 1, ArmoryModel{50, "shotGun"});
    tables.armoryModels.push_back(ArmoryModel{60, "ShotGun"});
    DatabaseQueryManager::SetForTests(tables);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryId(EnumWeapon::ShotGun), 3);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryId(EnumGrenade::LandMine), 7);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryId(EnumHead::GasMaskHead), 11);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryId(EnumBody::DefaultBody), 12);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryId(EnumArms::SummerMaleArms), 17);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryId(EnumFeet::GasMaskFeet), 23);
}

TEST_F(ArmoryCatalogueValuesTest, AKindWithoutRowsOrEntryIsNotForSaleAndAddsNoLives) {
    auto tables = SampleArmoryTables();
    // ShotGun (id 3) loses its level rows, GasMaskHead its identity row.
    auto dropLevelRows = [](auto& rows, int id) {
        std::erase_if(rows, [id](const auto& row) { return row.ArmoryId == id; });
    };
    dropLevelRows(tables.armoryDamageModels, 3);
    dropLevelRows(tables.armoryAmmoModels, 3);
    dropLevelRows(tables.armoryCostModels, 3);
    std::erase_if(tables.armoryModels, [](const ArmoryModel& row) { return row.Name == "GasMaskHead"; });
    DatabaseQueryManager::SetForTests(tables);
    // ShotGun gets a valid stored level, so the -1 answers below can come only from its deleted
    // rows and not from an absent entry.
    PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon,
                                ArmoryWeaponListModel({{EnumWeapon::ShotGun, 2, true, false}}).ToJson());

    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryDamage(EnumWeapon::ShotGun), -1);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryAmmo(EnumWeapon::ShotGun), -1);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryCost(EnumWeapon::ShotGun), -1);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryId(EnumHead::GasMaskHead), -1);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryCost(EnumHead::GasMaskHead), -1);
    // The life bonus falls back to 0 where the price falls back to -1: a bonus is added to the
    // lives, and -1 would take one away.
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryLife(EnumHead::GasMaskHead), 0);

    // The grenade launcher has rows but no entry in the stored list.
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryDamage(EnumWeapon::GrenadeLauncher), -1);
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryCost(EnumWeapon::GrenadeLauncher), -1);
    // A value that is no member of the enumeration names no row.
    EXPECT_EQ(ArmoryDatabaseManager::GetArmoryId(static_cast<EnumWeapon>(9)), -1);
}

}  // namespace
