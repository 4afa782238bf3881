/*
 * Turns player data times into text and back, and decides whether a daily reward's day has passed.
 * Reading goes in stages: no-break spaces become plain ones, the ends are trimmed, then the ISO
 * pattern is tried and after it the general one. Both patterns check only the shape of the digits
 * and pass the numbers to Compose, which checks their ranges and builds the UTC time. A text that
 * fails any stage gives no value, and only ParsePlayerDataTime turns that into an exception.
 */
#include "game/persistence/player_data_time.h"

#include <cctype>
#include <cstdio>
#include <regex>
#include <stdexcept>

namespace {
using namespace std::chrono;

// The result is a view into the caller's text, so that text must outlive it. The casts matter
// because isspace is undefined for negative char values, which UTF-8 bytes can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// An optional group that took no part in the match counts as 0, so a date without a time reads as
// midnight. The patterns capture at most four digits, so stoi cannot overflow.
int Number(const std::ssub_match& match) { return match.matched ? std::stoi(match.str()) : 0; }

std::optional<sys_seconds> Compose(int yearValue, int monthValue, int dayValue, int hourValue, int minuteValue,
                                   int secondValue) {
    if (yearValue < 1 || yearValue > 9999) return std::nullopt;
    year_month_day date{year{yearValue}, month{static_cast<unsigned>(monthValue)},
                        day{static_cast<unsigned>(dayValue)}};
    // The day has no upper bound of its own here: date.ok() knows month lengths and leap years, so
    // 2024-02-29 passes and 2023-02-29 does not.
    if (monthValue < 1 || monthValue > 12 || dayValue < 1 || !date.ok()) return std::nullopt;
    if (hourValue < 0 || hourValue > 23 || minuteValue < 0 || minuteValue > 59 || secondValue < 0 ||
        secondValue > 59) {
        return std::nullopt;
    }
    return sys_days{date} + hours{hourValue} + minutes{minuteValue} + seconds{secondValue};
}

// 2024-03-05, 2024-03-05T14:07, 2024-03-05T14:07:09.5+02:00, 2024-03-05 14:07:09Z ...
std::optional<sys_seconds> ParseIso(const std::string& text) {
    // Compiled once, on the first call. Groups 1 to 6 are the date and time, 7 is Z, 8 the sign of
    // the offset, 9 and 10 its hours and minutes. The fraction is not captured, so 09.5 seconds
    // reads as 9.
    static const std::regex pattern(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[Tt ](\d{2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?(?:([Zz])|([+-])(\d{2})(?::?(\d{2}))?)?)?$)");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return std::nullopt;
    auto time = Compose(Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]), Number(m[5]), Number(m[6]));
    if (!time) return std::nullopt;
    // With Z or no zone at all group 8 is unmatched and the time is already UTC. Otherwise the
    // offset is taken off after the range checks, so the date may change: 2024-03-05T01:00+02:00
    // becomes 2024-03-04T23:00Z.
    if (m[8].matched) {
        int offsetHours = Number(m[9]);
        int offsetMinutes = Number(m[10]);
        if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        auto offset = hours{offsetHours} + minutes{offsetMinutes};
        // Local time = UTC + offset.
        *time = m[8].str() == "+" ? *time - offset : *time + offset;
    }
    return time;
}

// The general date-and-time texts of older saves: date, then optionally a time with or
// without seconds, then optionally AM or PM.
std::optional<sys_seconds> ParseGeneral(const std::string& text) {
    // The \2 demands the same separator twice, so "3/5-2024" is refused. AM or PM is accepted only
    // after a time.
    static const std::regex pattern(
        R"(^(\d{1,4})([/.\-])(\d{1,2})\2(\d{1,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp])\.?[Mm]\.?)?)?$)");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return std::nullopt;
    const auto& firstText = m[1];
    const auto& lastText = m[4];
    const char separator = m[2].str()[0];
    int first = Number(m[1]);
    int second = Number(m[3]);
    int last = Number(m[4]);
    int yearValue = 0, monthValue = 0, dayValue = 0;
    // The side with four digits is the year. A short year such as "3/5/24", or four digits on both
    // sides, is refused rather than guessed.
    if (firstText.length() == 4 && lastText.length() <= 2) {
        yearValue = first;
        monthValue = second;
        dayValue = last;
    } else if (lastText.length() == 4 && firstText.length() <= 2) {
        yearValue = last;
        // The separator gives the default order and a number above 12 overrides it: "25/3/2024"
        // and "3.25.2024" both read as 25 March. When both are above 12 neither override applies,
        // and Compose refuses the month.
        bool monthFirst = separator == '/';
        if (first > 12 && second <= 12) monthFirst = false;
        if (second > 12 && first <= 12) monthFirst = true;
        monthValue = monthFirst ? first : second;
        dayValue = monthFirst ? second : first;
    } else {
        return std::nullopt;
    }

    int hourValue = Number(m[5]);
    if (m[8].matched) {
        if (hourValue < 1 || hourValue > 12) return std::nullopt;
        bool afternoon = std::tolower(static_cast<unsigned char>(m[8].str()[0])) == 'p';
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 2 PM gives 14.
        hourValue = hourValue % 12 + (afternoon ? 12 : 0);
    }
    return Compose(yearValue, monthValue, dayValue, hourValue, Number(m[6]), Number(m[7]));
}

// Some platforms put a no-break space (U+00A0) or a narrow one (U+202F) before AM and PM.
std::string WithPlainSpaces(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Near the end compare looks only at the bytes that are left, so a cut-off sequence does
        // not match and is copied as it is. Each branch skips one byte less than it matched,
        // because the loop adds the last step.
        if (text.compare(i, 2, "\xC2\xA0") == 0) {
            plain += ' ';
            i += 1;
        } else if (text.compare(i, 3, "\xE2\x80\xAF") == 0) {
            plain += ' ';
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}
}  // namespace

std::string FormatPlayerDataTime(sys_seconds time) {
    // Rounding down, not towards zero, keeps the time of day non-negative for times before 1970.
    auto dayPoint = floor<days>(time);
    year_month_day date{dayPoint};
    hh_mm_ss<seconds> clock{time - dayPoint};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return buffer;
}

std::optional<sys_seconds> TryParsePlayerDataTime(std::string_view text) {
    const std::string plain = WithPlainSpaces(text);
    std::string trimmed(Trim(plain));
    if (trimmed.empty()) return std::nullopt;
    if (auto iso = ParseIso(trimmed)) return iso;
    return ParseGeneral(trimmed);
}

sys_seconds ParsePlayerDataTime(std::string_view text) {
    if (auto time = TryParsePlayerDataTime(text)) return *time;
    throw std::invalid_argument("not a date and time: \"" + std::string(text) + "\"");
}

bool IsDailyRewardAvailable(std::string_view storedTime, sys_seconds now) {
    if (Trim(storedTime).empty()) return true;
    auto stored = ParsePlayerDataTime(storedTime);
    // Whole UTC dates are compared, not 24-hour spans: a reward taken at 23:59 is available again
    // two minutes later, at 00:01.
    return floor<days>(now) > floor<days>(stored);
}
