/*
 * Checks two rules of the daily reward without opening a menu: whether it may be taken, given the
 * stored time as text and the present time, and how many friends a comma-separated text names.
 * Both tests walk a table and trace the row's text, so a failure tells which case broke.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "game/menus/daily_reward_component.h"
#include "game/persistence/player_data_time.h"

namespace {
using namespace std::chrono;

sys_seconds At(const char* text) { return ParsePlayerDataTime(text); }

// The UTC date decides, not the time passed: one minute across midnight frees the reward, while
// 23:58:59 within one day does not.
TEST(DailyRewardRules, ADayEndsAtMidnightUtc) {
    const struct {
        const char* name;
        const char* stored;
        const char* now;
        bool available;
    } cases[] = {
        {"never taken", "", "2026-03-05T10:00:00Z", true},
        {"23:59, a minute later", "2026-03-05T23:59:00Z", "2026-03-06T00:00:00Z", true},
        {"23:59, same day", "2026-03-05T23:59:00Z", "2026-03-05T23:59:59Z", false},
        {"00:01, almost a day later", "2026-03-05T00:01:00Z", "2026-03-05T23:59:59Z", false},
        {"00:01, next midnight", "2026-03-05T00:01:00Z", "2026-03-06T00:00:00Z", true},
        {"stored later than now", "2026-03-07T08:00:00Z", "2026-03-06T08:00:00Z", false},
        {"unreadable counts as never", "not a time", "2026-03-06T08:00:00Z", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DailyRewardComponent::IsDailyAvailable(c.stored, At(c.now)), c.available);
    }
}

// A piece holding just a space counts as empty, so " , bo" gives 1.
TEST(DailyRewardRules, OnlyNonEmptyRecipientsCount) {
    const struct {
        const char* to;
        int friends;
    } cases[] = {
        {"bo", 1}, {"bo,cy,dee", 3}, {"", 0}, {",", 0}, {"bo,,cy", 2}, {" , bo", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(DailyRewardComponent::CountRecipients(c.to), c.friends);
    }
}

}  // namespace
