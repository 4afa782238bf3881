/*
 * Checks how an EnemyDamagerComponent arrives at the damage it deals. The isWeapon flag chooses
 * the weapon or the grenade, the armory rows give the damage for that item's saved level, and
 * equipped damage power-ups are added, while a custom damage replaces the whole sum. The tests
 * call GetDamage directly, without running a frame or a collision. Levels, power-ups and balance
 * tables live in managers outside the component, so each test sets them before it asks for the
 * damage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemy_test_fixture.h"
#include "game/app/database/armory_database_manager.h"
#include "engine/scene/field_reader.h"
#include "game/enemies/enemy_damager_component.h"
#include "game/persistence/enum_player_details.h"
#include "game/stage/enum_powerup.h"

namespace {

class EnemyDamagerTest : public EnemyTest {
protected:
    // Each call makes a new entity, which the runtime owns, so the returned pointer is good only
    // while the runtime lives.
    EnemyDamagerComponent* damager(bool isWeapon, EnumWeapon weapon, EnumGrenade grenade, bool isCustom = false,
                                   int custom = 0) {
        auto* d = runtime->createEntity("Shot")->addComponent<EnemyDamagerComponent>();
        d->isWeapon = isWeapon;
        d->enumWeapon = weapon;
        d->enumGrenade = grenade;
        d->isCustomDamage = isCustom;
        d->customDamage = custom;
        return d;
    }

    // The list is edited as a local copy, so the new level counts only once the whole list is
    // written back to the player data as JSON.
    void setShotGunLevel(int level) {
        auto weapons = ArmoryDatabaseManager::GetArmoryWeaponList();
        for (auto& entry : weapons.ArmoryWeaponModels) {
            if (entry.EnumWeapon == EnumWeapon::ShotGun) entry.Level = level;
        }
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon, weapons.ToJson());
    }
};

// Sample rows: damage at level N is 100 * armory id + N; weapons have ids 1-4, grenades 5-7.
// The damage power-up is worth 7 per slot.
TEST_F(EnemyDamagerTest, DamageComesFromTheItemLevelPlusThePowerupUnlessCustom) {
    // Both kinds are filled in for each row, so the one that isWeapon does not select also shows
    // that it has no effect on the result.
    struct Case {
        const char* what;
        bool isWeapon;
        EnumWeapon weapon;
        EnumGrenade grenade;
        bool isCustom;
        int custom;
        int damageSlots;
        float expected;
    };
    // The molotov is id 6 at level 1, so 601 plus one slot of 7 gives 608; the shotgun is 301 plus
    // two slots, 315. The custom rows stay at 40 or 0 whatever is equipped.
    const std::vector<Case> cases = {
        {"pistol", true, EnumWeapon::DefaultWeapon, EnumGrenade::LandMine, false, 0, 0, 101.0f},
        {"machine gun", true, EnumWeapon::MachineGun, EnumGrenade::DefaultGrenade, false, 0, 0, 201.0f},
        {"launcher shell", true, EnumWeapon::GrenadeLauncher, EnumGrenade::DefaultGrenade, false, 0, 0, 401.0f},
        {"grenade", false, EnumWeapon::MachineGun, EnumGrenade::DefaultGrenade, false, 0, 0, 501.0f},
        {"mine", false, EnumWeapon::MachineGun, EnumGrenade::LandMine, false, 0, 0, 701.0f},
        {"molotov with one power-up", false, EnumWeapon::DefaultWeapon, EnumGrenade::Molotov, false, 0, 1, 608.0f},
        {"shotgun with two power-ups", true, EnumWeapon::ShotGun, EnumGrenade::DefaultGrenade, false, 0, 2, 315.0f},
        {"bomb blast", true, EnumWeapon::ShotGun, EnumGrenade::Molotov, true, 40, 0, 40.0f},
        {"bomb blast with power-ups", false, EnumWeapon::ShotGun, EnumGrenade::Molotov, true, 40, 3, 40.0f},
        {"harmless custom", true, EnumWeapon::ShotGun, EnumGrenade::Molotov, true, 0, 1, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one fixture, so slots filled by an earlier row must be emptied first.
        PowerupManager::ClearEquippedPowerUps();
        for (int slot = 0; slot < c.damageSlots; ++slot) PowerupManager::EquipPowerup(EnumPowerup::PlusDamage, slot);
        EXPECT_FLOAT_EQ(damager(c.isWeapon, c.weapon, c.grenade, c.isCustom, c.custom)->GetDamage(), c.expected);
    }
}

TEST_F(EnemyDamagerTest, DamageFollowsTheCurrentUpgradeLevel) {
    // One component is created before the levels change and asked again after each change, so a
    // level remembered at creation would fail here: level 3 must give 303.
    EnemyDamagerComponent* shot = damager(true, EnumWeapon::ShotGun, EnumGrenade::DefaultGrenade);
    for (int level : {1, 3, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        setShotGunLevel(level);
        EXPECT_FLOAT_EQ(shot->GetDamage(), 300.0f + level);
    }
}

// Without a balance row the catalogue answers -1; added to the power-up that would heal.
TEST_F(EnemyDamagerTest, AKindWithoutDamageDataDoesNoDamage) {
    DatabaseTables tables = SampleArmoryTables();
    // These tables replace the ones from SetUp, so the power-up row has to be supplied again. With
    // it, a plain sum would be -1 + 7 = 6 rather than the expected 0.
    tables.powerupModels = {{2, "PlusDamage", "", 1, 7, 150}};
    tables.armoryDamageModels.clear();
    DatabaseQueryManager::SetForTests(tables);
    PowerupManager::EquipPowerup(EnumPowerup::PlusDamage, 0);
    EXPECT_FLOAT_EQ(damager(true, EnumWeapon::MachineGun, EnumGrenade::DefaultGrenade)->GetDamage(), 0.0f);
    EXPECT_TRUE(logged(errors, "No damage for MachineGun"));
}

TEST_F(EnemyDamagerTest, SceneDataNamesTheKinds) {
    engine::Entity* blast = build({{"name", "MineBlast"},
                                   {"components",
                                    {{{"type", "EnemyDamagerComponent"},
                                      {"isWeapon", false},
                                      {"enumGrenade", "LandMine"},
                                      {"enumWeapon", "GrenadeLauncher"}}}}});
    auto* d = blast->getComponent<EnemyDamagerComponent>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isWeapon);
    EXPECT_EQ(d->enumGrenade, EnumGrenade::LandMine);
    EXPECT_EQ(d->enumWeapon, EnumWeapon::GrenadeLauncher);
    // The grenade side is used because isWeapon is false: 701 for the mine, where the launcher
    // would give 401.
    EXPECT_FLOAT_EQ(d->GetDamage(), 701.0f);

    // An unknown kind name stops the build with an exception instead of leaving a default kind in
    // place.
    EXPECT_THROW(engine::SceneBuilder::build({{"name", "Bad"},
                                               {"components", {{{"type", "EnemyDamagerComponent"}, {"enumWeapon", "Laser"}}}}},
                                              "test"),
                 engine::ContentError);
}

}  // namespace
