/*
 * Plays through the reward screens of one scene by changing gold, powerups and stars through the
 * static managers and reading the result back from the components' texts and sprites. The save is
 * filled before the scene loads, so the screens open with known values. The tests then spend gold,
 * win a stage or equip powerups, and mostly expect the labels to follow at once, without another
 * frame. The managers' state is shared, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "game/stage/gold_component.h"
#include "game/stage/powerup_component.h"
#include "game/stage/powerup_equip_component.h"
#include "game/stage/powerup_storage_component.h"
#include "game/stage/stage_star_component.h"
#include "game/stage/world_stage_manager.h"
#include "stage/stage_test_fixture.h"

// The rewards test scene against the shipped database and a real save: a mystery-box style
// purchase, a stage won with two stars, and the briefing filled for the next stage.
class StageRewardsSceneTest : public StageTest {
protected:
    // The shipped tables replace the small ones, and gold and stars are saved, before the scene is
    // loaded and started. A failed load is fatal here, so GoogleTest skips the test body.
    void SetUp() override {
        StageTest::SetUp();
        useRealDatabase();
        PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 1200);
        WorldStageManager::SetStageStar(1, 1, 3);
        std::string error;
        ASSERT_TRUE(runtime->scenes().loadScene("StageRewardsTest", &error)) << error;
        runtime->runFrames(1);
        gold = find<GoldComponent>("Menu");
        stock = find<PowerupComponent>("Menu");
        slots = find<PowerupEquipComponent>("Briefing");
        picker = find<PowerupStorageComponent>("Briefing/Picker");
    }

    template <class T>
    T* find(const std::string& path) {
        // Null when either the entity or the component is missing, which is why the tests assert
        // the pointers before using them.
        engine::Entity* e = runtime->find(path);
        return e ? e->getComponent<T>() : nullptr;
    }

    // Sprite names in image order, so index 0 is the first star. The stage is an entity name under
    // "World Map", such as "Stage 1-1", and must carry a StageStarComponent.
    std::vector<std::string> starsOf(const std::string& stage) {
        std::vector<std::string> shown;
        for (const auto& image : find<StageStarComponent>("World Map/" + stage)->starImages) shown.push_back(image.sprite);
        return shown;
    }

    GoldComponent* gold = nullptr;
    PowerupComponent* stock = nullptr;
    PowerupEquipComponent* slots = nullptr;
    PowerupStorageComponent* picker = nullptr;
};

TEST_F(StageRewardsSceneTest, TheScreensShowTheSavedProgress) {
    ASSERT_TRUE(gold && stock && slots && picker);
    EXPECT_EQ(gold->goldText.text, "1200");
    // SetUp does not set the powerup stock; 10 of each is what the test starts from, and the later
    // 11 and 9 count from it.
    EXPECT_EQ(stock->plusHealthText.text, "10");
    EXPECT_EQ(stock->plusDamageText.text, "10");
    EXPECT_EQ(stock->plusLifeText.text, "10");
    EXPECT_EQ(starsOf("Stage 1-1"), (std::vector<std::string>{"StarOn", "StarOn", "StarOn"}));
    EXPECT_EQ(starsOf("Stage 1-2"), (std::vector<std::string>{"StarOff", "StarOff", "StarOff"}));
    EXPECT_FALSE(picker->entity().activeSelf());
    EXPECT_FALSE(runtime->find("Briefing/Slot0/Icon")->activeSelf());
    EXPECT_TRUE(runtime->find("Briefing/Slot0/Empty")->activeSelf());
}

TEST_F(StageRewardsSceneTest, SpendingAndWinningUpdateTheScreens) {
    ASSERT_TRUE(gold && stock);
    ASSERT_TRUE(GoldManager::CanAfford(500));
    // 1200 - 500 leaves 700, and the label is read with no frame in between.
    GoldManager::AddGold(-500);
    PowerupManager::AddPlusDamage(1);
    EXPECT_EQ(gold->goldText.text, "700");
    EXPECT_EQ(stock->plusDamageText.text, "11");

    GameManager::SetCurrentWorld(1);
    GameManager::SetCurrentStage(1);
    PlayerDataManager::SetValue(EnumPlayerDetails::IsTutorial, "false");
    // The stage's conditions are chosen and the counters reset before anything is counted, so the
    // totals belong to stage 1-2 alone.
    LevelRewardManager::SetRewardConditionForStage(1, 2);
    LevelRewardManager::ResetRewards();
    for (int i = 0; i < LevelRewardManager::GetEnemyMaxCount(); ++i) LevelRewardManager::AddEnemy();
    LevelRewardManager::AddGold();
    // All enemies are counted but no prisoner is, so the third star is earned only if the stage
    // has no prisoners.
    const int stars = LevelRewardManager::GetPrisonerMaxCount() == 0 ? 3 : 2;
    EXPECT_EQ(LevelRewardManager::GetStageStars(), stars);
    WorldStageManager::SetStageStar(1, 2, LevelRewardManager::GetStageStars());
    GoldManager::AddGold(LevelRewardManager::GetStageGold());

    // 700 was left after spending, 1 was picked up in the stage, and the rest is paid per star. At
    // 50 a star, two stars would show 801.
    EXPECT_EQ(gold->goldText.text, std::to_string(700 + 1 + stars * LevelRewardManager::GetGoldPerStar()));
    // The stars were saved after the scene had started, so the images are refreshed by hand before
    // they are read.
    find<StageStarComponent>("World Map/Stage 1-2")->ShowStars();
    EXPECT_EQ(starsOf("Stage 1-2")[1], "StarOn");
    EXPECT_EQ(starsOf("Stage 1-2")[2], stars == 3 ? "StarOn" : "StarOff");
}

TEST_F(StageRewardsSceneTest, TheBriefingFillsSlotsFromTheShippedPowerups) {
    ASSERT_TRUE(slots && picker);
    // Clicking a slot opens the picker and decides where the next choice goes, so each pick needs
    // its own slot click first.
    slots->OnClickPowerupButton(0);
    ASSERT_TRUE(picker->entity().activeSelf());
    picker->OnClickPowerupPlusHealthButton();
    slots->OnClickPowerupButton(1);
    picker->OnClickPowerupPlusDamageButton();

    EXPECT_EQ(slots->GetSlotIconSprite(0), "PowerupHealth");
    EXPECT_EQ(slots->GetSlotIconSprite(1), "PowerupDamage");
    EXPECT_TRUE(runtime->find("Briefing/Slot0/Icon")->activeSelf());
    EXPECT_FALSE(runtime->find("Briefing/Slot0/Empty")->activeSelf());
    // One powerup of each kind is equipped, so each total equals the value of a single one.
    EXPECT_EQ(PowerupManager::GetTotalHealth(), PowerupManager::GetValue(EnumPowerup::PlusHealth));
    EXPECT_EQ(PowerupManager::GetTotalDamage(), PowerupManager::GetValue(EnumPowerup::PlusDamage));

    // Takes one of each equipped kind from the stock, 10 to 9. PlusLife was not equipped and stays
    // at 10.
    PowerupManager::ConsumeEquippedPowerups();
    EXPECT_EQ(stock->plusHealthText.text, "9");
    EXPECT_EQ(stock->plusDamageText.text, "9");
    EXPECT_EQ(stock->plusLifeText.text, "10");
}

TEST_F(StageRewardsSceneTest, TheShippedDatabaseDefinesEveryPowerup) {
    // The kinds are listed by hand, so a new one has to be added here to be checked.
    for (EnumPowerup kind : {EnumPowerup::PlusHealth, EnumPowerup::PlusDamage, EnumPowerup::PlusLife}) {
        const PowerUpModel row = PowerupManager::GetPowerupModel(kind);
        // The row's Type must match the enum's number, which ties the database rows to the order
        // of the enum.
        EXPECT_EQ(row.Type, static_cast<int>(kind));
        EXPECT_GT(row.Value, 0) << row.Name;
        EXPECT_FALSE(row.Description.empty()) << row.Name;
    }
}
