/*
 * Counts what the current attempt achieves and derives stars and gold from those counts and the
 * stage's targets on each request. Conditions and counters are separate groups of static state:
 * setting one leaves the other alone. The counts reach the player's totals either through the two
 * save calls or through the batch from StageCountsRecord; storing both would add the attempt
 * twice.
 */
#include "game/stage/level_reward_manager.h"

#include <stdexcept>
#include <string>

#include "game/app/game_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/saturating_int.h"

engine::Ref<IPrisonerComponent> LevelRewardManager::_prisonerComponent;
int LevelRewardManager::_goldPerStar = 0;
int LevelRewardManager::_enemyMaxCount = 0;
int LevelRewardManager::_prisonerMaxCount = 0;
int LevelRewardManager::_prisonerCount = 0;
int LevelRewardManager::_enemyCount = 0;
int LevelRewardManager::_goldCount = 0;

namespace {

bool isTutorial() { return PlayerDataManager::GetBool(EnumPlayerDetails::IsTutorial); }

void addToCounter(EnumPlayerDetails key, int amount) {
    // The sum is capped instead of wrapping, so a very large total cannot turn negative.
    PlayerDataManager::SetInt(key, SaturatingAdd(PlayerDataManager::GetInt(key), amount));
}

}  // namespace

void LevelRewardManager::SetPrisonerComponent(engine::Ref<IPrisonerComponent> prisonerComponent) {
    _prisonerComponent = prisonerComponent;
}

void LevelRewardManager::SetRewardCondition(int goldPerStar, int enemyCount, int prisonerCount) {
    _goldPerStar = goldPerStar;
    _enemyMaxCount = enemyCount;
    _prisonerMaxCount = prisonerCount;
}

LevelRewardModel LevelRewardManager::GetLevelRewardModel(int world, int stage) {
    const int32_t key = GameManager::WorldLevelKey(world, stage);
    for (const LevelRewardModel& row : DatabaseQueryManager::GetLevelRewardModels()) {
        // A negative key matches no row, whatever the table holds, so such a lookup ends in the
        // throw below.
        if (key >= 0 && row.WorldLevel == key) return row;
    }
    throw std::out_of_range("No WorldLevelReward row for world " + std::to_string(world) + ", stage " +
                            std::to_string(stage));
}

void LevelRewardManager::SetRewardConditionForStage(int world, int stage) {
    // The row is fetched before anything is assigned, so a missing one throws and leaves the
    // former conditions in place.
    const LevelRewardModel row = GetLevelRewardModel(world, stage);
    SetRewardCondition(row.GoldPerStar, row.EnemyCount, row.PrisonerCount);
}

void LevelRewardManager::ResetRewards() {
    _prisonerCount = 0;
    _enemyCount = 0;
    _goldCount = 0;
}

void LevelRewardManager::AddEnemy() { _enemyCount = SaturatingAdd(_enemyCount, 1); }

void LevelRewardManager::AddPrisoner() {
    _prisonerCount = SaturatingAdd(_prisonerCount, 1);
    // The display gets the running count, not the step of one; a destroyed display gives null and
    // the rescue still counts.
    if (IPrisonerComponent* counter = _prisonerComponent.get()) counter->SetPrisoner(_prisonerCount);
}

void LevelRewardManager::AddGold() { _goldCount = SaturatingAdd(_goldCount, 1); }

int LevelRewardManager::GetGoldPerStar() { return isTutorial() ? TutorialGoldPerStar : _goldPerStar; }

// Reaching the target is enough: with a target of 12, 11 kills fail and 12 pass. A target of 0
// gives the star without a kill.
bool LevelRewardManager::IsEnemyStar() { return isTutorial() || _enemyCount >= _enemyMaxCount; }

bool LevelRewardManager::IsPrisonerStar() { return isTutorial() || _prisonerCount >= _prisonerMaxCount; }

int LevelRewardManager::GetGoldCount() { return _goldCount; }

int LevelRewardManager::GetPrisonerMaxCount() { return _prisonerMaxCount; }

int LevelRewardManager::GetEnemyMaxCount() { return _enemyMaxCount; }

int LevelRewardManager::GetEnemyCount() { return _enemyCount; }

int LevelRewardManager::GetPrisonerCount() { return _prisonerCount; }

int LevelRewardManager::GetStageStars() { return 1 + (IsEnemyStar() ? 1 : 0) + (IsPrisonerStar() ? 1 : 0); }

int LevelRewardManager::GetStageGold() {
    // The product is formed in 64 bits, so it cannot overflow before the sum is capped. With 7
    // coins, 50 gold per star and 2 stars this gives 7 + 100 = 107; in the tutorial it is 7 + 10 *
    // 3 = 37.
    return SaturatingAdd(_goldCount, static_cast<int64_t>(GetGoldPerStar()) * GetStageStars());
}

PlayerDataBatch LevelRewardManager::StageCountsRecord() {
    PlayerDataBatch record;
    const auto add = [&](EnumPlayerDetails key, int amount) {
        // Each entry is a finished total, not an increment: a stored 40 and 5 kills give "45". The
        // batch must therefore be written before these totals change again, or it would overwrite
        // that change.
        record.emplace_back(key, std::to_string(SaturatingAdd(PlayerDataManager::GetInt(key), amount)));
    };
    add(EnumPlayerDetails::TotalEnemyKills, _enemyCount);
    add(EnumPlayerDetails::CurrentEnemyKills, _enemyCount);
    add(EnumPlayerDetails::TotalRescues, _prisonerCount);
    add(EnumPlayerDetails::CurrentRescues, _prisonerCount);
    return record;
}

void LevelRewardManager::SaveEnemyCount() {
    addToCounter(EnumPlayerDetails::TotalEnemyKills, _enemyCount);
    addToCounter(EnumPlayerDetails::CurrentEnemyKills, _enemyCount);
}

void LevelRewardManager::SavePrisonerCount() {
    addToCounter(EnumPlayerDetails::TotalRescues, _prisonerCount);
    addToCounter(EnumPlayerDetails::CurrentRescues, _prisonerCount);
}

void LevelRewardManager::ResetForTests() {
    _prisonerComponent.reset();
    // With both targets at 0, the enemy and prisoner stars count as earned until new conditions
    // are set.
    SetRewardCondition(0, 0, 0);
    ResetRewards();
}
