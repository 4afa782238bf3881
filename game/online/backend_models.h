#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// An accepted backend login. The session ticket stays inside the backend client.
struct LoginResult {
    std::string PlayerId;
    bool NewlyCreated = false;
};

struct UserDataRecord {
    std::string Value;
};

/// The player's user data; Data is absent when the player has none.
struct GetUserDataResult {
    std::optional<std::map<std::string, UserDataRecord>> Data;
};

struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
};

/// The title data; Data is absent when the title has none.
struct GetTitleDataResult {
    std::optional<std::map<std::string, std::string>> Data;
};

/// The backend's current UTC time.
struct GetTimeResult {
    std::chrono::sys_seconds Time;
};

struct PlayerLeaderboardEntry {
    int Position = 0;
    std::string PlayerId;
    std::string DisplayName;
    std::int64_t StatValue = 0;
};

struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
};
