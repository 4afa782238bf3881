/*
 * Covers the check that blocks an application older than the backend's minimum version. The
 * comparison is tested alone over a table, then CheckVersion is called directly to see the dialog,
 * and last the whole path runs: a login, the title data request that follows it, and the dialog if
 * a version was found.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/application_info.h"
#include "game/online/update_game_manager.h"
#include "online/online_flow_fixture.h"

namespace {

// An order of nullopt marks a pair that cannot be compared, such as an empty part or a letter in
// either version.
TEST(VersionCompare, DotSeparatedNumbersCompareAsNumbersWithMissingPartsAsZero) {
    struct Case {
        const char* installed;
        const char* minimum;
        std::optional<int> order;
    };
    const std::vector<Case> cases{
        {"1.9", "1.10", -1},   {"1.10", "1.9", 1},     {"1.2", "1.2", 0},      {"1.2", "1.2.0", 0},
        {"1.2.0.0", "1.2", 0}, {"1.2", "1.2.1", -1},   {"2", "1.99.99", 1},    {"0.1.0", "0.1.0", 0},
        {"01.2", "1.2", 0},    {"1.2.3", "1.2.10", -1},
        {"", "1.0", std::nullopt},       {"1.0", "", std::nullopt},       {"1..2", "1.2", std::nullopt},
        {"1.2-beta", "1.2", std::nullopt}, {"v1.2", "1.2", std::nullopt}, {"1.2.", "1.2", std::nullopt},
        {"1.x", "1.0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " vs " + c.minimum);
        auto order = UpdateGameManager::CompareVersions(c.installed, c.minimum);
        ASSERT_EQ(order.has_value(), c.order.has_value());
        // Only the sign counts: for 1.9 and 1.10 the second parts give 9 < 10, so any negative
        // result becomes -1.
        if (order) EXPECT_EQ(*order < 0 ? -1 : *order > 0 ? 1 : 0, *c.order);
    }
}

using VersionCheckTest = OnlineFlowTest;

TEST_F(VersionCheckTest, AnOlderApplicationIsBlockedByADialogThatStays) {
    UpdateGameManager::CheckVersion("1.9", "1.10");
    EXPECT_EQ(dialogText(), UpdateGameManager::NeedUpdateMessage);
    // Pressing OK must not get the player past the block.
    pressOk();
    runtime->runFrames(1);
    EXPECT_EQ(dialogText(), UpdateGameManager::NeedUpdateMessage);
}

TEST_F(VersionCheckTest, EqualNewerOrUnreadableVersionsDoNotBlock) {
    for (const auto& [installed, minimum] : std::vector<std::pair<std::string, std::string>>{
             {"1.2.0", "1.2"}, {"1.10", "1.9"}, {"1.2", "nonsense"}}) {
        UpdateGameManager::CheckVersion(installed, minimum);
        EXPECT_EQ(dialogText(), "") << installed << " vs " << minimum;
    }
    EXPECT_TRUE(AnyLineContains(warnings, "cannot compare"));
}

TEST_F(VersionCheckTest, TheCheckAfterALoginReadsTheTitleData) {
    // Set before the login, because the check reads it once the login has succeeded.
    host->Backend().SetTitleData("Version", "999.0");
    logInAs("ann");
    // logInAs waits only for the login's own requests, so the title data needs a wait of its own.
    ASSERT_TRUE(settle("TitleData"));
    EXPECT_EQ(dialogText(), UpdateGameManager::NeedUpdateMessage);
}

TEST_F(VersionCheckTest, NoVersionInTheTitleDataDoesNothing) {
    logInAs("ann");
    ASSERT_TRUE(settle("TitleData"));
    EXPECT_EQ(dialogText(), "");
    EXPECT_EQ(UpdateGameManager::StoreUrl(), std::string(ConstantsManager::StoreAddress) + "?id=" +
                                                 engine::ApplicationInfo::identifier());
}

}  // namespace
