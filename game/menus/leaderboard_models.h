#pragma once
#include <string>

// One shown entry of a leaderboard.
struct LeaderboardModel {
    std::string Id;    // the entry's backend player identifier
    std::string Name;  // its display name
    int Rank = 0;      // its position on the board, counted from 0
    int Value = 0;     // its statistic value
};
