#pragma once
#include <string>
#include <vector>

// One fault in the loaded balance tables. `row` names the row by its key
// ("Name MachineGun", "WorldLevel 35", "Rank 4"); it is empty for a fault of
// the table itself, such as a column declared with the wrong type.
struct DatabaseProblem {
    std::string table;
    std::string row;
    std::string message;
};

// Checks the loaded tables (DatabaseQueryManager) for what the game looks up:
// every item kind with its damage and cost rows (and ammunition rows for
// weapons and grenades), the fifteen stage keys, leaderboard ranks 1 to 10,
// one power-up row per kind, integer and text column declarations, and values
// the game can use (unlimited rounds for the default weapon, grenade counts
// above 0, damage above 0, no negative prices, rewards or targets).
// Duplicate keys are not faults: the first row is the one every lookup uses.
std::vector<DatabaseProblem> CheckDatabaseContent();

// One line naming the table, the row and the fault.
std::string DescribeDatabaseProblem(const DatabaseProblem& problem);

// Runs the check; when anything is wrong, logs every problem as an error line
// and throws DatabaseError whose message is the first problem.
void VerifyDatabaseContent();

// The stage key of the reward table: the world's decimal digits followed by
// the stage's (world 2, stage 3 is 23; world 3, stage 5 is 35).
int StageRewardKey(int world, int stage);
