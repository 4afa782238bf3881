/*
 * Checks how the gold balance is stored, changed and announced, through the static calls of
 * GoldManager. The balance lives as text under the Gold key of PlayerDataManager, so tests set it
 * there directly, act through GoldManager, and then compare the stored text with what a registered
 * probe display heard. A probe has to be registered before the change it should hear about, since
 * it records only what it is told. Saving is checked either by looking for the save file or by
 * reloading it. The last test swaps the probe for the real GoldComponent on an entity.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/stage/gold_component.h"
#include "game/stage/gold_manager.h"
#include "stage/stage_test_fixture.h"

namespace {

// A display that records every balance it is told.
class GoldProbe : public engine::Component, public IGoldComponent {
public:
    void UpdatePlayerGold(int value) override {
        seen.push_back(value);
        // The hook runs after the value is recorded, so a probe that unregisters itself from the
        // hook still keeps the value it was just told.
        if (onUpdate) onUpdate();
    }
    std::vector<int> seen;
    std::function<void()> onUpdate;
};

// Writes the raw text past GoldManager: no display hears of it, and text that is not a number can
// be planted.
void storeGold(const std::string& text) { PlayerDataManager::SetValue(EnumPlayerDetails::Gold, text); }
std::string storedGold() { return PlayerDataManager::GetValue(EnumPlayerDetails::Gold); }

}  // namespace

using GoldTest = StageTest;

TEST_F(GoldTest, AddingNothingStillSavesAndTellsTheDisplays) {
    storeGold("120");
    GoldProbe display;
    GoldManager::AddGoldComponent(&display);
    // Without the file, its existence after the call can only come from a save made by AddGold(0).
    std::filesystem::remove(savePath());

    GoldManager::AddGold(0);

    EXPECT_TRUE(std::filesystem::exists(savePath()));
    EXPECT_EQ(display.seen, std::vector<int>{120});
    EXPECT_EQ(storedGold(), "120");
}

TEST_F(GoldTest, ChangesAreSavedAndSurviveAReload) {
    GoldManager::AddGold(700);
    GoldManager::AddGold(-200);
    reloadSave();
    EXPECT_EQ(GoldManager::GetGold(), 500);
    EXPECT_EQ(storedGold(), "500");
}

TEST_F(GoldTest, ARewardNeverLowersTheBalance) {
    struct Case {
        const char* name;
        int reward;
        int expected;
    };
    // The balance starts at 1199, so a reward of 329 gives 1528. A negative reward counts as
    // nothing instead of being subtracted, and 1199 + INT_MAX does not wrap but stops at INT_MAX.
    const Case cases[] = {
        {"positive reward", 329, 1528},
        {"no reward", 0, 1199},
        {"negative reward", -3000000, 1199},
        {"lowest integer", INT_MIN, 1199},
        {"reward past the top", INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeGold("1199");
        GoldProbe display;
        GoldManager::AddGoldComponent(&display);

        GoldManager::AddReward(c.reward);

        EXPECT_EQ(GoldManager::GetGold(), c.expected);
        EXPECT_EQ(display.seen, std::vector<int>{c.expected}) << "told like any change of gold";
        // Each case registers a probe of its own and takes it out again, so a probe hears only the
        // reward of its own case.
        GoldManager::RemoveGoldComponent(&display);
    }
}

TEST_F(GoldTest, SpendingAlongsideOtherKeysStoresThemAndTheBalanceTogether) {
    storeGold("1000");
    GoldProbe display;
    GoldManager::AddGoldComponent(&display);
    std::filesystem::remove(savePath());

    // The price and the other key go in with one call, and the true result means the purchase went
    // through. The display hears 1000 - 300 = 700 once, not once per key.
    EXPECT_TRUE(GoldManager::AddGold(-300, {{EnumPlayerDetails::ArmoryHead, R"({"ArmoryHeadModels":[]})"}}));

    EXPECT_EQ(display.seen, std::vector<int>{700});
    reloadSave();
    EXPECT_EQ(storedGold(), "700");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryHead), R"({"ArmoryHeadModels":[]})");
}

TEST_F(GoldTest, EachDisplayIsToldOnceInRegistrationOrder) {
    GoldProbe first;
    GoldProbe second;
    std::vector<std::string> order;
    first.onUpdate = [&] { order.push_back("first"); };
    second.onUpdate = [&] { order.push_back("second"); };
    GoldManager::AddGoldComponent(&first);
    GoldManager::AddGoldComponent(&second);
    // Registering the same display a second time must neither add an entry nor move it behind the
    // second one.
    GoldManager::AddGoldComponent(&first);

    GoldManager::AddGold(30);

    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first.seen, std::vector<int>{30});
    EXPECT_EQ(GoldManager::GetGoldComponents().size(), 2u);
}

TEST_F(GoldTest, RemovedAbsentAndDestroyedDisplaysAreNotTold) {
    GoldProbe kept;
    GoldProbe removed;
    GoldProbe neverAdded;
    auto destroyed = std::make_unique<GoldProbe>();
    GoldManager::AddGoldComponent(&kept);
    GoldManager::AddGoldComponent(&removed);
    GoldManager::AddGoldComponent(destroyed.get());
    GoldManager::RemoveGoldComponent(&removed);
    GoldManager::RemoveGoldComponent(&neverAdded);
    // Destroyed while still registered and without a call to RemoveGoldComponent. The broadcast
    // below must not reach the dead object, and the list must no longer hold it.
    destroyed.reset();

    GoldManager::AddGold(5);

    EXPECT_EQ(kept.seen, std::vector<int>{5});
    EXPECT_TRUE(removed.seen.empty());
    EXPECT_EQ(GoldManager::GetGoldComponents(), std::vector<IGoldComponent*>{&kept});
}

TEST_F(GoldTest, ADisplayLeavingDuringTheBroadcastDoesNotStopTheOthers) {
    GoldProbe leaving;
    GoldProbe after;
    // Changes the list of displays while the broadcast is going through it. The display after the
    // leaving one must not be skipped.
    leaving.onUpdate = [&] { GoldManager::RemoveGoldComponent(&leaving); };
    GoldManager::AddGoldComponent(&leaving);
    GoldManager::AddGoldComponent(&after);

    GoldManager::AddGold(1);
    GoldManager::AddGold(1);

    EXPECT_EQ(leaving.seen, std::vector<int>{1});
    EXPECT_EQ(after.seen, (std::vector<int>{1, 2}));
}

TEST_F(GoldTest, SumsStopAtTheIntegerLimits) {
    struct Case {
        std::string stored;
        int added;
        std::string expected;
    };
    // A sum outside the int range stops at the nearer limit: 2147483640 + 100 would be 2147483740
    // and is stored as 2147483647. Zero is no limit, so a negative balance can be stored.
    const std::vector<Case> cases = {
        {"2147483640", 100, "2147483647"},
        {"100", INT_MAX, "2147483647"},
        {"2147483647", 1, "2147483647"},
        {"2147483647", -1, "2147483646"},
        {"-2147483640", -100, "-2147483648"},
        {"500", -500, "0"},
        // Spending past zero is refused by the caller, not here.
        {"100", -500, "-400"},
    };
    for (const Case& c : cases) {
        storeGold(c.stored);
        GoldManager::AddGold(c.added);
        EXPECT_EQ(storedGold(), c.expected) << c.stored << " + " << c.added;
    }
}

TEST_F(GoldTest, StoredGoldThatIsNotANumberIsReportedAndLeftAlone) {
    GoldProbe display;
    GoldManager::AddGoldComponent(&display);
    // The whole text has to be an int. "12x" and " 5" are refused although std::stoi would accept
    // both, and the number too large for an int gives invalid_argument, not out_of_range.
    for (const std::string bad : {"abc", "12x", "", " 5", "99999999999", "1.5"}) {
        storeGold(bad);
        EXPECT_THROW(GoldManager::AddGold(10), std::invalid_argument) << '"' << bad << '"';
        EXPECT_THROW(GoldManager::GetGold(), std::invalid_argument) << '"' << bad << '"';
        EXPECT_THROW(GoldManager::UpdatePlayerGold(), std::invalid_argument) << '"' << bad << '"';
        EXPECT_EQ(storedGold(), bad);
    }
    // The exception comes before any display is told, even from UpdatePlayerGold, whose job is to
    // tell them.
    EXPECT_TRUE(display.seen.empty());
}

TEST_F(GoldTest, CanAffordComparesWithTheBalance) {
    storeGold("499");
    EXPECT_FALSE(GoldManager::CanAfford(500));
    EXPECT_TRUE(GoldManager::CanAfford(499));
    // One more gold moves the balance from 499 to exactly 500, and a price equal to the balance is
    // affordable.
    GoldManager::AddGold(1);
    EXPECT_TRUE(GoldManager::CanAfford(500));
    EXPECT_TRUE(GoldManager::CanAfford(0));
}

TEST_F(GoldTest, TheGoldCounterShowsTheBalanceWhileEnabled) {
    storeGold("42");
    engine::Entity* menu = entity("Menu");
    auto* counter = menu->addComponent<GoldComponent>();
    runtime->runFrames(1);
    EXPECT_EQ(counter->goldText.text, "42");

    // No frame runs between the change and the check, so the text has to change within the AddGold
    // call.
    GoldManager::AddGold(8);
    EXPECT_EQ(counter->goldText.text, "50");

    menu->setActive(false);
    GoldManager::AddGold(50);
    // The balance is now 100, but an inactive counter has left the list and keeps its old text.
    EXPECT_EQ(counter->goldText.text, "50");
    EXPECT_TRUE(GoldManager::GetGoldComponents().empty());

    menu->setActive(true);
    EXPECT_EQ(GoldManager::GetGoldComponents().size(), 1u);
}
