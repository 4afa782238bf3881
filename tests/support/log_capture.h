#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/log.h"

// The game's log lines kept for a test to read, instead of written out.
using LoggedLines = std::vector<std::pair<engine::LogLevel, std::string>>;

// Keeps every line with its level in `lines`.
inline void CaptureLog(LoggedLines& lines) {
    engine::Log::setSink([&lines](engine::LogLevel level, std::string_view line) { lines.push_back({level, std::string(line)}); });
}

// Keeps the errors, and the warnings when asked for; other lines are dropped.
inline void CaptureProblems(std::vector<std::string>& errors, std::vector<std::string>* warnings = nullptr) {
    engine::Log::setSink([&errors, warnings](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
        if (warnings && level == engine::LogLevel::Warning) warnings->emplace_back(line);
    });
}

inline void StopCapturingLog() { engine::Log::setSink({}); }

inline bool AnyLineContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

inline bool AnyLineContains(const LoggedLines& lines, engine::LogLevel level, const std::string& part) {
    for (const auto& [lineLevel, line] : lines) {
        if (lineLevel == level && line.find(part) != std::string::npos) return true;
    }
    return false;
}
