#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Times kept in the player data (daily rewards, leaderboard rewards) are server times in UTC.
//
// Written in one fixed form that does not depend on the device's language settings:
// "2024-03-05T14:07:09Z". Read back are that form, ISO 8601 dates and date-times (with or
// without seconds, fractions of a second and a zone), and the general date-and-time texts that
// older saves hold:
//   "3/5/2024 2:07:09 PM"   month first, 12-hour clock
//   "03/05/2024 14:07:09"   month first, 24-hour clock
//   "05.03.2024 14:07:09"   day first, 24-hour clock (also with '-')
//   "2024/03/05 14:07:09"   year first
// A date whose first two numbers could both be a month is read month first when they are
// separated by '/', and day first when separated by '.' or '-'; a number above 12 decides.
// No-break spaces (as some platforms put before AM and PM) count as spaces.
// Times without a zone are taken as UTC.

std::string FormatPlayerDataTime(std::chrono::sys_seconds time);

std::optional<std::chrono::sys_seconds> TryParsePlayerDataTime(std::string_view text);

// Throws std::invalid_argument naming the text when it is no time in any of the forms above.
std::chrono::sys_seconds ParsePlayerDataTime(std::string_view text);

// A daily reward can be taken again when the stored text is empty (never taken) or when the
// date of `now` is later than the date of the stored time. A stored text that is no time
// throws std::invalid_argument; the caller then leaves the reward as it was.
bool IsDailyRewardAvailable(std::string_view storedTime, std::chrono::sys_seconds now);
