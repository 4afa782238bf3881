/*
 * Checks relations between the balance numbers instead of their exact values: upgrades must grow
 * stronger and dearer, the campaign must pay for part of the armory, and stages must get harder
 * towards a better-paid boss. The fixture first requires that the database opened without error;
 * the tests then read whole tables through DatabaseQueryManager and compare rows with one another.
 * Prices can therefore be retuned freely as long as these relations hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "tests/armory/database_test_fixture.h"

namespace {

// Shape of the shipped balance: numbers a typo would break without any lookup failing.
class DatabaseBalance : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        // A fatal failure in SetUp skips the test body, so no test reads tables that failed to
        // load.
        ASSERT_EQ(initError(), "");
    }

    // Index i holds level i + 1, which is why the messages below print `level + 1`.
    static std::array<int, 5> levels(const BaseArmoryLevelModel& row) {
        return {row.Level1, row.Level2, row.Level3, row.Level4, row.Level5};
    }

    template <typename Level>
    static const Level& rowOf(const std::vector<Level>& rows, int armoryId) {
        // The id must have a row, as the result is dereferenced directly.
        return *std::find_if(rows.begin(), rows.end(), [&](const Level& r) { return r.ArmoryId == armoryId; });
    }

    static constexpr std::array<int, 7> kWeaponAndGrenadeIds = {1, 2, 3, 4, 5, 6, 7};
};

TEST_F(DatabaseBalance, EveryUpgradeRaisesDamageAndCostsMoreThanTheLast) {
    for (int id : kWeaponAndGrenadeIds) {
        SCOPED_TRACE(id);
        const auto damage = levels(rowOf(DatabaseQueryManager::GetArmoryDamageModels(), id));
        const auto ammo = levels(rowOf(DatabaseQueryManager::GetArmoryAmmoModels(), id));
        const auto cost = levels(rowOf(DatabaseQueryManager::GetArmoryCostModels(), id));
        for (std::size_t level = 1; level < 5; ++level) {
            EXPECT_GT(damage[level], damage[level - 1]) << "level " << level + 1;
            EXPECT_GE(ammo[level], ammo[level - 1]) << "level " << level + 1;
            // The Level1 cost is left out of the comparison: upgrades start at Level2, and the
            // armory total also begins there.
            if (level >= 2) {
                EXPECT_GT(cost[level], cost[level - 1]) << "level " << level + 1;
            }
        }
        // With the rising costs above, this makes the later upgrades positive as well.
        EXPECT_GT(cost[1], 0);
    }
}

TEST_F(DatabaseBalance, CampaignPaysForPartOfTheArmory) {
    int perfectCampaign = 0;
    for (const auto& stage : DatabaseQueryManager::GetLevelRewardModels()) perfectCampaign += 3 * stage.GoldPerStar;
    int armory = 0;
    for (const auto& row : DatabaseQueryManager::GetArmoryCostModels()) {
        // Ids up to 7 have four upgrades to pay for; gear above that has one price, kept in
        // Level2.
        armory += row.ArmoryId <= 7 ? row.Level2 + row.Level3 + row.Level4 + row.Level5 : row.Level2;
    }
    // One pass buys a favourite line and some gear, not everything.
    EXPECT_GT(armory, perfectCampaign * 3 / 2);
    // If a perfect campaign paid 10000, the armory would have to cost more than 15000 and less
    // than 40000.
    EXPECT_LT(armory, perfectCampaign * 4);
    // The first upgrade step is within reach of the first stage.
    const auto& firstStage = DatabaseQueryManager::GetLevelRewardModels().front();
    EXPECT_LE(rowOf(DatabaseQueryManager::GetArmoryCostModels(), 1).Level2, 3 * firstStage.GoldPerStar);
}

// Stage 4 of worlds 2 and 3 is played in a vehicle that cannot shoot: no enemy target there.
bool IsVehicleStage(const LevelRewardModel& stage) { return stage.WorldLevel == 24 || stage.WorldLevel == 34; }

TEST_F(DatabaseBalance, StageTargetsRiseWithinEachWorldAndBossStagesPayMost) {
    const auto& stages = DatabaseQueryManager::GetLevelRewardModels();
    for (int world = 1; world <= 3; ++world) {
        SCOPED_TRACE(world);
        std::vector<LevelRewardModel> inWorld;
        for (const auto& s : stages) {
            // The tens digit is the world and the units digit the stage: 24 is stage 4 of world 2.
            if (s.WorldLevel / 10 == world) inWorld.push_back(s);
        }
        // Fatal, because the loops index up to 4, the boss stage.
        ASSERT_EQ(inWorld.size(), 5u);
        const LevelRewardModel* lastOnFoot = &inWorld[0];
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_GE(inWorld[i].PrisonerCount, inWorld[i - 1].PrisonerCount);
            // Prisoners are compared before this skip; the enemy count of 0 must not become the
            // next baseline.
            if (IsVehicleStage(inWorld[i])) continue;
            EXPECT_GE(inWorld[i].EnemyCount, lastOnFoot->EnemyCount);
            lastOnFoot = &inWorld[i];
        }
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_LT(inWorld[i].GoldPerStar, inWorld[4].GoldPerStar);
            if (IsVehicleStage(inWorld[i])) {
                EXPECT_EQ(inWorld[i].EnemyCount, 0) << "a vehicle stage gives the enemy star outright";
            } else {
                EXPECT_LT(inWorld[4].EnemyCount, inWorld[i].EnemyCount) << "the boss stage holds fewer enemies";
            }
        }
        for (const auto& s : inWorld) {
            EXPECT_GE(s.PrisonerCount, 2);
            EXPECT_LE(s.PrisonerCount, 5);
        }
    }
}

}  // namespace
