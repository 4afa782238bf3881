/*
 * Checks the stock of power-ups, the three slots that equip them for a stage, and the screens that
 * fill those slots. PowerupManager is the shared state behind all of it: the stock is kept in the
 * player data, while the slots hold rows of the powerup table. Equipping a slot leaves the stock
 * alone; ConsumeEquippedPowerups takes the slotted power-ups from it when a stage starts, and the
 * slots stay filled until the briefing opens again. The first group of tests drives the manager
 * directly, and the second goes through PowerupEquipComponent, where a slot is pressed, and
 * PowerupStorageComponent, where a kind is picked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/stage/powerup_component.h"
#include "game/stage/powerup_equip_component.h"
#include "game/stage/powerup_manager.h"
#include "game/stage/powerup_storage_component.h"
#include "stage/stage_test_fixture.h"

namespace {

class PowerupProbe : public engine::Component, public IPowerupComponent {
public:
    struct Stock {
        // The -1 marks a count that was never told, which a real stock cannot be mistaken for
        // because it does not go below 0.
        int health = -1, damage = -1, life = -1;
        bool operator==(const Stock&) const = default;
    };
    void UpdatePlusHealth(int count) override { current.health = count; }
    void UpdatePlusDamage(int count) override { current.damage = count; }
    void UpdatePlusLife(int count) override {
        current.life = count;
        // Takes the snapshot on the life count, which relies on the manager sending life last. One
        // broadcast then gives one entry; in another order, an entry would mix new counts with old
        // ones.
        seen.push_back(current);
    }
    Stock current;
    std::vector<Stock> seen;
};

void setStock(EnumPlayerDetails key, int count) { PlayerDataManager::SetInt(key, count); }

// Lists the Type of each slot's row in slot order, with nullopt for an empty slot, so a whole set
// of slots can be compared at once.
std::vector<std::optional<int>> slotTypes() {
    std::vector<std::optional<int>> types;
    for (int i = 0; i < PowerupManager::SlotCount; ++i) {
        auto slot = PowerupManager::GetEquippedPowerup(i);
        types.push_back(slot ? std::optional<int>(slot->Type) : std::nullopt);
    }
    return types;
}

}  // namespace

// The stock and the slots, without screens.
using PowerupManagerTest = StageTest;

TEST_F(PowerupManagerTest, ANewPlayerHasTenOfEachAndNothingForOtherKinds) {
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth), 10);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusDamage), 10);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusLife), 10);
    // Values outside the three kinds count as nothing in stock and do not throw, unlike a bad slot
    // index.
    EXPECT_EQ(PowerupManager::GetCount(static_cast<EnumPowerup>(3)), 0);
    EXPECT_EQ(PowerupManager::GetCount(static_cast<EnumPowerup>(-1)), 0);
}

TEST_F(PowerupManagerTest, StockChangesAreSavedAndToldToEachDisplay) {
    PowerupProbe menu;
    PowerupManager::AddPowerupComponent(&menu);
    // The second registration must have no effect, or the three changes below would give six
    // snapshots.
    PowerupManager::AddPowerupComponent(&menu);

    PowerupManager::AddPlusHealth(1);
    PowerupManager::AddPlusDamage(-3);
    PowerupManager::AddPlusLife(2);

    using S = PowerupProbe::Stock;
    // Each change sends all three counts, not just the changed one. From ten of each, health goes
    // to 11, then damage to 7, then life to 12.
    EXPECT_EQ(menu.seen, (std::vector<S>{{11, 10, 10}, {11, 7, 10}, {11, 7, 12}}));
    reloadSave();
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlusHealth), "11");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlusDamage), "7");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlusLife), "12");
}

TEST_F(PowerupManagerTest, RemovedAndDestroyedDisplaysAreNotTold) {
    PowerupProbe removed;
    auto destroyed = std::make_unique<PowerupProbe>();
    PowerupProbe kept;
    PowerupManager::AddPowerupComponent(&removed);
    PowerupManager::AddPowerupComponent(destroyed.get());
    PowerupManager::AddPowerupComponent(&kept);
    PowerupManager::RemovePowerupComponent(&removed);
    // Destroyed while still registered, so the manager has to drop it without a call to
    // RemovePowerupComponent.
    destroyed.reset();

    // Announces the stock without changing it, which is enough to see who is still registered.
    PowerupManager::UpdatePowerup();

    EXPECT_TRUE(removed.seen.empty());
    EXPECT_EQ(kept.seen.size(), 1u);
    EXPECT_EQ(PowerupManager::GetPowerupComponents(), std::vector<IPowerupComponent*>{&kept});
}

TEST_F(PowerupManagerTest, BonusesAddTheValueOfEachSlotOfTheKind) {
    // Rows: health 1, damage 2, life 1.
    struct Case {
        std::vector<std::optional<EnumPowerup>> slots;
        int health, damage, lives;
    };
    using P = EnumPowerup;
    // The bonus is the sum of the row values over the slots of that kind. Two damage slots give 2
    // + 2 = 4, and three life slots give 1 + 1 + 1 = 3.
    const std::vector<Case> cases = {
        {{std::nullopt, std::nullopt, std::nullopt}, 0, 0, 0},
        {{P::PlusHealth, P::PlusDamage, P::PlusLife}, 1, 2, 1},
        {{P::PlusHealth, P::PlusHealth, std::nullopt}, 2, 0, 0},
        {{P::PlusDamage, std::nullopt, P::PlusDamage}, 0, 4, 0},
        {{P::PlusLife, P::PlusLife, P::PlusLife}, 0, 0, 3},
    };
    for (const Case& c : cases) {
        // Needed because a nullopt in a case only skips the slot. Without the clearing, the slot
        // would keep the power-up of the case before.
        PowerupManager::ClearEquippedPowerUps();
        for (int i = 0; i < PowerupManager::SlotCount; ++i) {
            if (c.slots[i]) PowerupManager::EquipPowerup(*c.slots[i], i);
        }
        EXPECT_EQ(PowerupManager::GetTotalHealth(), c.health);
        EXPECT_EQ(PowerupManager::GetTotalDamage(), c.damage);
        EXPECT_EQ(PowerupManager::GetTotalLives(), c.lives);
    }
}

TEST_F(PowerupManagerTest, TwoHealthSlotsGiveFiveHealthAndTakeTwoFromTheStock) {
    PowerupManager::EquipPowerup(EnumPowerup::PlusHealth, 0);
    // Slot 1 stays empty, so the filled slots need not be next to each other. The total is 3 + 1 +
    // 1 = 5, and the stock falls from 10 to 8.
    PowerupManager::EquipPowerup(EnumPowerup::PlusHealth, 2);
    constexpr int baseHealth = 3;
    EXPECT_EQ(baseHealth + PowerupManager::GetTotalHealth(), 5);

    PowerupManager::ConsumeEquippedPowerups();

    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth), 8);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusDamage), 10);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusLife), 10);
    // The slots stay for the stage and its retries.
    EXPECT_EQ(baseHealth + PowerupManager::GetTotalHealth(), 5);
}

TEST_F(PowerupManagerTest, UsingMoreThanTheStockLeavesNoneRatherThanLessThanNone) {
    // One in stock against two slots would give 1 - 2 = -1. Equipping does not check the stock, so
    // the limit at 0 has to hold when the slots are consumed.
    PlayerDataManager::SetValue(EnumPlayerDetails::PlusLife, "1");
    PowerupManager::EquipPowerup(EnumPowerup::PlusLife, 0);
    PowerupManager::EquipPowerup(EnumPowerup::PlusLife, 1);

    PowerupManager::ConsumeEquippedPowerups();

    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusLife), 0);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlusLife), "0");
}

TEST_F(PowerupManagerTest, BadSlotsMissingRowsAndBadStockAreErrors) {
    // Valid slots run from 0 to 2. Equipping, removing and reading each refuse an index outside
    // that range.
    EXPECT_THROW(PowerupManager::EquipPowerup(EnumPowerup::PlusHealth, 3), std::out_of_range);
    EXPECT_THROW(PowerupManager::EquipPowerup(EnumPowerup::PlusHealth, -1), std::out_of_range);
    EXPECT_THROW(PowerupManager::RemovePowerup(3), std::out_of_range);
    EXPECT_THROW(PowerupManager::GetEquippedPowerup(-1), std::out_of_range);

    DatabaseTables tables = smallTables();
    // Takes out the second row, which is the damage one, so its kind still has a stock but no row
    // to describe it.
    tables.powerupModels.erase(tables.powerupModels.begin() + 1);
    DatabaseQueryManager::SetForTests(tables);
    EXPECT_THROW(PowerupManager::GetPowerupModel(EnumPowerup::PlusDamage), std::out_of_range);
    EXPECT_THROW(PowerupManager::EquipPowerup(EnumPowerup::PlusDamage, 0), std::out_of_range);
    // The row is looked up before the slot is written, so a failed equip leaves the slot empty.
    EXPECT_EQ(slotTypes()[0], std::nullopt);

    PlayerDataManager::SetValue(EnumPlayerDetails::PlusLife, "ten");
    EXPECT_THROW(PowerupManager::GetCount(EnumPowerup::PlusLife), std::invalid_argument);
    // Adding has to read the old count first, so it throws before writing and the bad text stays
    // as it was.
    EXPECT_THROW(PowerupManager::AddPlusLife(1), std::invalid_argument);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::PlusLife), "ten");
}

TEST_F(PowerupManagerTest, TheFirstRowOfAKindIsTheOneUsed) {
    DatabaseTables tables = smallTables();
    // This row has Type 0, the same as PlusHealth, but a value of 5. The lookup goes by type and
    // stops at the first match, so Id 1 with value 1 still wins.
    tables.powerupModels.push_back({4, "PlusHealthBig", "More health", 0, 5, 999});
    DatabaseQueryManager::SetForTests(tables);
    EXPECT_EQ(PowerupManager::GetPowerupModel(EnumPowerup::PlusHealth).Id, 1);
    EXPECT_EQ(PowerupManager::GetValue(EnumPowerup::PlusHealth), 1);
    EXPECT_EQ(PowerupManager::GetCost(EnumPowerup::PlusLife), 200);
}

// The briefing's slots and the picker, as entities in a scene.
class PowerupScreenTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        briefing = entity("Briefing");
        for (int i = 0; i < PowerupManager::SlotCount; ++i) {
            engine::Entity* button = entity("Slot" + std::to_string(i), briefing);
            // The icon has to be created before the empty marker: iconShown reads child 0 and
            // markerShown reads child 1.
            entity("Icon", button);
            entity("Empty", button);
            buttons.push_back(button);
        }
        engine::Entity* pickerEntity = entity("Picker", briefing);
        // The picker starts hidden, so a test can tell from its active state whether a press
        // opened it.
        pickerEntity->setActive(false);
        picker = pickerEntity->addComponent<PowerupStorageComponent>();

        // The briefing is switched off while the component is added and its names are filled in.
        // Switching it on afterwards makes it open with all its fields set.
        briefing->setActive(false);
        slots = briefing->addComponent<PowerupEquipComponent>();
        // Buttons and picker are given by entity name, so these must match the names used above.
        slots->powerupButtons = {"Slot0", "Slot1", "Slot2"};
        slots->powerupStorage = "Picker";
        slots->plusHealthSprite = "health";
        slots->plusDamageSprite = "damage";
        slots->plusLivesSprite = "lives";
        briefing->setActive(true);
    }

    bool iconShown(int slot) const { return buttons[slot]->child(0)->activeSelf(); }
    bool markerShown(int slot) const { return buttons[slot]->child(1)->activeSelf(); }
    bool pickerShown() const { return picker->entity().activeSelf(); }

    // Presses a slot and picks a kind in the picker.
    void fill(int slot, EnumPowerup kind) {
        // The press comes first because it tells the picker which slot the next pick is for.
        slots->OnClickPowerupButton(slot);
        switch (kind) {
            case EnumPowerup::PlusHealth: picker->OnClickPowerupPlusHealthButton(); break;
            case EnumPowerup::PlusDamage: picker->OnClickPowerupPlusDamageButton(); break;
            case EnumPowerup::PlusLife: picker->OnClickPowerupPlusLifeButton(); break;
        }
    }

    engine::Entity* briefing = nullptr;
    std::vector<engine::Entity*> buttons;
    PowerupStorageComponent* picker = nullptr;
    PowerupEquipComponent* slots = nullptr;
};

TEST_F(PowerupScreenTest, OpeningTheBriefingEmptiesEverySlot) {
    fill(0, EnumPowerup::PlusHealth);
    fill(1, EnumPowerup::PlusDamage);
    // Closing and opening again is what empties the slots; both filled slots must lose their icon
    // and get their marker back.
    briefing->setActive(false);
    briefing->setActive(true);

    EXPECT_EQ(slotTypes(), (std::vector<std::optional<int>>(3, std::nullopt)));
    for (int i = 0; i < PowerupManager::SlotCount; ++i) {
        EXPECT_FALSE(iconShown(i)) << i;
        EXPECT_TRUE(markerShown(i)) << i;
    }
}

TEST_F(PowerupScreenTest, PressingASlotOpensThePickerForIt) {
    slots->OnClickPowerupButton(2);
    EXPECT_TRUE(pickerShown());
    EXPECT_EQ(picker->GetIndex(), 2);
    EXPECT_EQ(picker->plsuHealthCountText.text, "10");
    EXPECT_EQ(picker->plsuDamageCountText.text, "10");
    // Pressing the slot makes one click sound and closing the picker a second one, which the count
    // of 2 below confirms.
    EXPECT_EQ(feedback.soundTexts(), (std::vector<std::string>{"sfx SfxClick"}));

    picker->OnClickPowerupStorageCloseButton();
    EXPECT_FALSE(pickerShown());
    // Closing without a pick leaves the slot as it was, here empty.
    EXPECT_EQ(slotTypes()[2], std::nullopt);
    EXPECT_EQ(feedback.soundTexts().size(), 2u);
}

TEST_F(PowerupScreenTest, PickingAKindFillsTheSlotAndShowsItsIcon) {
    struct Case {
        EnumPowerup kind;
        std::string sprite;
    };
    const std::vector<Case> cases = {
        {EnumPowerup::PlusHealth, "health"}, {EnumPowerup::PlusDamage, "damage"}, {EnumPowerup::PlusLife, "lives"}};
    // The same slot is filled three times without being emptied, so each case also replaces the
    // kind before it. The pick itself closes the picker.
    for (const Case& c : cases) {
        fill(1, c.kind);
        EXPECT_EQ(slotTypes()[1], static_cast<int>(c.kind));
        EXPECT_EQ(slots->GetSlotIconSprite(1), c.sprite);
        EXPECT_TRUE(iconShown(1));
        EXPECT_FALSE(markerShown(1));
        EXPECT_FALSE(pickerShown());
    }
    EXPECT_FALSE(iconShown(0));
    EXPECT_TRUE(markerShown(0));
}

TEST_F(PowerupScreenTest, RefillingASlotReplacesItsPowerup) {
    fill(1, EnumPowerup::PlusDamage);
    fill(1, EnumPowerup::PlusHealth);
    // The 0 is the Type of PlusHealth; empty slots are nullopt, so the two cannot be confused.
    EXPECT_EQ(slotTypes(), (std::vector<std::optional<int>>{std::nullopt, 0, std::nullopt}));
    EXPECT_EQ(PowerupManager::GetTotalDamage(), 0);
    // Only the new power-up counts: the damage bonus falls back to 0 and health is 1, not a sum of
    // both picks.
    EXPECT_EQ(PowerupManager::GetTotalHealth(), 1);
}

TEST_F(PowerupScreenTest, AStockOfOneAlreadySlottedShowsNoneForTheOtherSlot) {
    setStock(EnumPlayerDetails::PlusHealth, 1);
    setStock(EnumPlayerDetails::PlusDamage, 2);
    fill(0, EnumPowerup::PlusHealth);
    fill(2, EnumPowerup::PlusDamage);

    // The picker offers the stock minus what the slots already hold. Health is 1 - 1 = 0 and its
    // button is disabled, damage is 2 - 1 = 1, and life has nothing slotted and stays at 10.
    slots->OnClickPowerupButton(1);

    EXPECT_EQ(picker->plsuHealthCountText.text, "0");
    EXPECT_FALSE(picker->plusHealthButton.interactable);
    EXPECT_EQ(picker->plsuDamageCountText.text, "1");
    EXPECT_TRUE(picker->plusDamageButton.interactable);
    EXPECT_EQ(picker->GetAvailableCount(EnumPowerup::PlusLife), 10);
}

TEST_F(PowerupScreenTest, StartingTakesTheSlotsFromTheStockOnceAndARetryKeepsThem) {
    fill(0, EnumPowerup::PlusHealth);
    fill(1, EnumPowerup::PlusHealth);
    fill(2, EnumPowerup::PlusLife);

    // Takes one from the stock for each filled slot: health 10 - 2 = 8, life 10 - 1 = 9. The
    // bonuses are read from the slots, so they still apply afterwards.
    PowerupManager::ConsumeEquippedPowerups();
    // The stage is played, lost and retried from the end screen: the briefing does not open.
    runtime->runFrames(3);

    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth), 8);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusLife), 9);
    EXPECT_EQ(PowerupManager::GetTotalHealth(), 2);
    EXPECT_EQ(PowerupManager::GetTotalLives(), 1);

    // Opening the briefing clears the slots but does not give back what was consumed, so the
    // health stock stays at 8.
    briefing->setActive(false);
    briefing->setActive(true);
    EXPECT_EQ(PowerupManager::GetTotalHealth(), 0);
    EXPECT_EQ(PowerupManager::GetCount(EnumPowerup::PlusHealth), 8);
}

TEST_F(PowerupScreenTest, ThePickerRecountsEachTimeItOpens) {
    slots->OnClickPowerupButton(0);
    EXPECT_EQ(picker->plsuHealthCountText.text, "10");
    picker->Close();
    // The stock drops to 0 while the picker is closed. Its text and button must be worked out
    // again on opening, or it would still offer 10.
    PowerupManager::AddPlusHealth(-10);
    slots->OnClickPowerupButton(0);
    EXPECT_EQ(picker->plsuHealthCountText.text, "0");
    EXPECT_FALSE(picker->plusHealthButton.interactable);
}

TEST_F(PowerupScreenTest, AMissingPickerIsLoggedAndTheSlotStaysEmpty) {
    slots->powerupStorage = "NoSuchPicker";
    slots->OnClickPowerupButton(0);
    // The log names the picker that was looked for, so a wrong name in the field can be traced.
    EXPECT_TRUE(logged(engine::LogLevel::Error, "NoSuchPicker"));
    EXPECT_FALSE(pickerShown());
    // A slot index out of range is an exception and not a log entry, even while the picker cannot
    // be found.
    EXPECT_THROW(slots->OnClickPowerupButton(3), std::out_of_range);
}

TEST_F(PowerupScreenTest, TheStockCounterFollowsTheStock) {
    engine::Entity* menu = entity("Menu");
    auto* counter = menu->addComponent<PowerupComponent>();
    runtime->runFrames(1);
    EXPECT_EQ(counter->plusHealthText.text, "10");

    PowerupManager::AddPlusDamage(5);
    // All the counter's texts follow at once, without another frame, and the kinds that did not
    // change keep their value.
    EXPECT_EQ(counter->plusDamageText.text, "15");
    EXPECT_EQ(counter->plusLifeText.text, "10");

    menu->setActive(false);
    // Switching off the menu takes its counter out of the manager's list, so later stock changes
    // no longer reach it.
    EXPECT_TRUE(PowerupManager::GetPowerupComponents().empty());
}
