#pragma once
#include "engine/core/object.h"
#include "game/app/database/database_models.h"
#include "game/persistence/player_data_manager.h"

// The stage's prisoner counter: told the number rescued after each rescue.
class IPrisonerComponent {
public:
    virtual ~IPrisonerComponent() = default;
    virtual void SetPrisoner(int prisonerCount) = 0;
};

// The conditions of the stage being played (from its WorldLevelReward row) and the counters
// of the current attempt: enemies killed, prisoners rescued, coins picked up.
//
// A stage is worth one star for finishing, one for the enemy target and one for the prisoner
// target; each star pays the stage's gold per star, each coin one gold. While the tutorial is
// pending every star is given at 10 gold.
class LevelRewardManager {
public:
    static constexpr int TutorialGoldPerStar = 10;

    // The counter is held weakly: once destroyed it is no longer told.
    static void SetPrisonerComponent(engine::Ref<IPrisonerComponent> prisonerComponent);

    static void SetRewardCondition(int goldPerStar, int enemyCount, int prisonerCount);
    // The WorldLevelReward row of the stage (WorldLevel is the world's digits followed by the
    // stage's). Throws std::out_of_range when the database has no such row.
    static LevelRewardModel GetLevelRewardModel(int world, int stage);
    // SetRewardCondition with that row's values.
    static void SetRewardConditionForStage(int world, int stage);

    // Clears the three counters; the conditions stay, so a retry starts from zero.
    static void ResetRewards();
    static void AddEnemy();
    // +1 prisoner, then the counter is told the new count.
    static void AddPrisoner();
    // +1 coin.
    static void AddGold();

    static int GetGoldPerStar();
    static bool IsEnemyStar();
    static bool IsPrisonerStar();
    static int GetGoldCount();
    static int GetPrisonerMaxCount();
    static int GetEnemyMaxCount();
    static int GetEnemyCount();
    static int GetPrisonerCount();

    // The award of a won stage: 1 star for finishing plus the enemy and prisoner stars, and
    // the coins plus the gold per star for each star.
    static int GetStageStars();
    static int GetStageGold();

    // Adds the attempt's kills to TotalEnemyKills and CurrentEnemyKills, and its rescues to
    // TotalRescues and CurrentRescues (on mission success only).
    static void SaveEnemyCount();
    static void SavePrisonerCount();
    // The same four totals with the attempt's counts added, unsaved: a batch to store alongside
    // the stage's reward, so winning writes the save once. Throws as GetInt does.
    static PlayerDataBatch StageCountsRecord();

    static void ResetForTests();

private:
    static engine::Ref<IPrisonerComponent> _prisonerComponent;
    static int _goldPerStar;
    static int _enemyMaxCount;
    static int _prisonerMaxCount;
    static int _prisonerCount;
    static int _enemyCount;
    static int _goldCount;
};
