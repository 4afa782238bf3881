/*
 * Checks how times in the player data are turned into text and back, and the daily reward rule
 * that rests on them. Writing has a single form, UTC to the second with a closing Z, while reading
 * accepts many. Text that is no time gives an empty result from TryParsePlayerDataTime and an
 * exception from ParsePlayerDataTime.
 */
#include <gtest/gtest.h>

#include "game/persistence/player_data_time.h"

namespace {
using namespace std::chrono;

// Builds a UTC time from calendar parts; parts left out mean midnight.
sys_seconds At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

TEST(PlayerDataTime, WritesOneFixedFormThatReadsBack) {
    // Covers a year's last second, a leap day, and year 1, which lies before the 1970 epoch and
    // needs its year padded to four digits.
    const std::vector<sys_seconds> times = {At(2024, 3, 5, 14, 7, 9), At(1999, 12, 31, 23, 59, 59),
                                            At(2024, 2, 29), At(1, 1, 1)};
    EXPECT_EQ(FormatPlayerDataTime(times[0]), "2024-03-05T14:07:09Z");
    EXPECT_EQ(FormatPlayerDataTime(times[3]), "0001-01-01T00:00:00Z");
    for (auto time : times) {
        SCOPED_TRACE(FormatPlayerDataTime(time));
        EXPECT_EQ(ParsePlayerDataTime(FormatPlayerDataTime(time)), time);
    }
}

TEST(PlayerDataTime, ReadsTheFormsOlderSavesHold) {
    struct Case {
        const char* text;
        sys_seconds expected;
    };
    // With slashes the month comes first, so 3/5/2024 is 5 March, unless the first number exceeds
    // 12, as in 25/3/2024. Dots and dashes put the day first. An offset is subtracted to reach
    // UTC: 14:07:09+02:00 becomes 12:07:09, and 01:00:00-0330 becomes 04:30:00. Fractions of a
    // second are dropped, and a time without an offset counts as UTC.
    const std::vector<Case> cases = {
        // month first, 12-hour clock
        {"3/5/2024 2:07:09 PM", At(2024, 3, 5, 14, 7, 9)},
        {"3/5/2024 12:07:09 AM", At(2024, 3, 5, 0, 7, 9)},
        {"3/5/2024 12:07:09 PM", At(2024, 3, 5, 12, 7, 9)},
        {"12/31/2023 11:59:59 pm", At(2023, 12, 31, 23, 59, 59)},
        {"3/5/2024 2:07 PM", At(2024, 3, 5, 14, 7)},
        {"3/5/2024 2:07:09\u202fPM", At(2024, 3, 5, 14, 7, 9)},
        {"3/5/2024\u00a02:07:09\u00a0AM", At(2024, 3, 5, 2, 7, 9)},
        // month first, 24-hour clock
        {"03/05/2024 14:07:09", At(2024, 3, 5, 14, 7, 9)},
        {"12/31/2023 23:59:59", At(2023, 12, 31, 23, 59, 59)},
        // day first, told apart by a day above 12 or by the separator
        {"31/12/2023 23:59:59", At(2023, 12, 31, 23, 59, 59)},
        {"25/3/2024 2:07:09 PM", At(2024, 3, 25, 14, 7, 9)},
        {"05.03.2024 14:07:09", At(2024, 3, 5, 14, 7, 9)},
        {"5-3-2024 14:07:09", At(2024, 3, 5, 14, 7, 9)},
        // year first
        {"2024/03/05 14:07:09", At(2024, 3, 5, 14, 7, 9)},
        // date only
        {"3/5/2024", At(2024, 3, 5)},
        // ISO 8601
        {"2024-03-05", At(2024, 3, 5)},
        {"2024-03-05T14:07", At(2024, 3, 5, 14, 7)},
        {"2024-03-05T14:07:09", At(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05 14:07:09", At(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T14:07:09.123Z", At(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T14:07:09+02:00", At(2024, 3, 5, 12, 7, 9)},
        {"2024-03-05T01:00:00-0330", At(2024, 3, 5, 4, 30, 0)},
        {"  2024-03-05T14:07:09Z \n", At(2024, 3, 5, 14, 7, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = TryParsePlayerDataTime(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected) << FormatPlayerDataTime(*parsed);
    }
}

TEST(PlayerDataTime, TextThatIsNoTimeIsReported) {
    // Many of these are near misses: 13/13/2024 fails in either order, 2023 has no 29 February,
    // and a 12-hour clock has neither hour 13 nor hour 0.
    const std::vector<const char*> cases = {
        "", "   ", "yesterday", "2024-13-01", "2024-02-30", "2023-02-29T00:00:00", "13/13/2024 10:00:00",
        "3/5/2024 13:00:00 PM", "3/5/2024 0:30:00 AM", "3/5/2024 24:00:00", "3/5/2024 10:60:00", "3/5/24 10:00:00",
        "2024-03-05T14:07:09+25:00", "2024-03-05T14:07:09 junk", "2024-3-5T14:07:09",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TryParsePlayerDataTime(text).has_value());
        EXPECT_THROW(ParsePlayerDataTime(text), std::invalid_argument);
    }
}

TEST(PlayerDataTime, ADailyRewardComesBackOnALaterDate) {
    struct Case {
        const char* stored;
        sys_seconds now;
        bool available;
    };
    // The UTC calendar date decides, not the hours elapsed. Two seconds across midnight are
    // enough, while nearly a full day within one date is not. An empty text means the reward is
    // available, and a stored date ahead of now holds it back.
    const std::vector<Case> cases = {
        {"", At(2024, 3, 5, 10), true},
        {"2024-03-05T23:59:59Z", At(2024, 3, 6, 0, 0, 1), true},
        {"2024-03-05T00:00:01Z", At(2024, 3, 5, 23, 59, 59), false},
        {"3/5/2024 11:00:00 PM", At(2024, 3, 5, 23, 30), false},
        {"3/4/2024 11:00:00 PM", At(2024, 3, 5, 0, 30), true},
        {"2024-03-07T08:00:00Z", At(2024, 3, 5, 8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(IsDailyRewardAvailable(c.stored, c.now), c.available);
    }
    // Garbled text throws, so the caller has to handle it and gets neither a yes nor a no.
    EXPECT_THROW(IsDailyRewardAvailable("garbled", At(2024, 3, 5)), std::invalid_argument);
}

}  // namespace
