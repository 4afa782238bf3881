/*
 * Keeps the star counts and the unlock position in the player data, and picks the music for the
 * stage being played. The star operations parse the whole stored list, work on that copy and store
 * the whole list back, so nothing is cached between calls and a change counts once it is written.
 * The unlock position is two separate integers, which are compared with the current stage before
 * they move on.
 */
#include "game/stage/world_stage_manager.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "game/app/game_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/app/sound_manager.h"

namespace {

// Returns a pointer into the list itself, so callers can edit the record in place; it is valid
// until the list is reassigned or grows. The first match wins if a stage is listed twice, and null
// means no record.
StageStarModel* findRecord(StageStarListModel& list, int world, int stage) {
    for (StageStarModel& record : list.StageStarModels) {
        if (record.World == world && record.Stage == stage) return &record;
    }
    return nullptr;
}

std::string stageName(int world, int stage) {
    return "world " + std::to_string(world) + ", stage " + std::to_string(stage);
}

}  // namespace

StageStarListModel WorldStageManager::readStageStars() {
    return StageStarListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::StageStar));
}

void WorldStageManager::writeStageStars(const StageStarListModel& list) {
    PlayerDataManager::SetValue(EnumPlayerDetails::StageStar, list.ToJson());
}

bool WorldStageManager::IsCampaignStage(int world, int stage) {
    return world >= 1 && world <= MaxWorld && stage >= 1 && stage <= MaxStage;
}

void WorldStageManager::UpdateStageStar() {
    StageStarListModel list = readStageStars();
    bool added = false;
    for (int world = 1; world <= MaxWorld; ++world) {
        for (int stage = 1; stage <= MaxStage; ++stage) {
            if (findRecord(list, world, stage)) continue;
            list.StageStarModels.push_back({world, stage, 0});
            added = true;
        }
    }
    // A complete list is not stored again: the world map asks for every stage's stars, and
    // each store rewrites the save file.
    if (added) writeStageStars(list);
}

int WorldStageManager::GetStageStar(int world, int stage) {
    // This getter can write to the save: missing records are added first, and the list is read
    // afterwards so that it includes them.
    UpdateStageStar();
    StageStarListModel list = readStageStars();
    const StageStarModel* record = findRecord(list, world, stage);
    if (!record) {
        engine::Log::warning("No stars are kept for " + stageName(world, stage));
        return 0;
    }
    return std::clamp(record->Stars, 0, MaxStars);
}

void WorldStageManager::SetStageStar(int world, int stage, int star) {
    StageStarListModel list = readStageStars();
    StageStarModel* record = findRecord(list, world, stage);
    if (!record) {
        if (!IsCampaignStage(world, stage)) {
            engine::Log::error("Stars not recorded: " + stageName(world, stage) + " is not a campaign stage");
            return;
        }
        UpdateStageStar();
        // The completion changed the stored list, not this copy, so the list is read again and the
        // record looked up anew. The stage passed IsCampaignStage, so the completed list has a
        // record for it.
        list = readStageStars();
        record = findRecord(list, world, stage);
    }
    // With 2 stars stored, a result of 1 or 2 ends here without a store, and a result of 3 is
    // written.
    if (record->Stars >= star) return;
    record->Stars = star;
    writeStageStars(list);
}

void WorldStageManager::UpdateStageUlock() {
    const int world = PlayerDataManager::GetInt(EnumPlayerDetails::World);
    const int stage = PlayerDataManager::GetInt(EnumPlayerDetails::Stage);
    if (world == GameManager::GetCurrentWorld() && stage == GameManager::GetCurrentStage()) UnlockStage(world, stage);
}

void WorldStageManager::UnlockStage(int playerWorld, int playerStage) {
    int world = playerWorld;
    int stage = playerStage;
    // While world 1 is being played, world 1 stage 3 leads to world 1 stage 4, and world 1 stage 5
    // to world 2 stage 1.
    if (playerStage < MaxStage) {
        stage = playerStage + 1;
    } else if (GameManager::GetCurrentWorld() < MaxWorld) {
        world = playerWorld + 1;
        stage = 1;
    }
    PlayerDataManager::SetInt(EnumPlayerDetails::World, world);
    PlayerDataManager::SetInt(EnumPlayerDetails::Stage, stage);
}

EnumSound WorldStageManager::GetWorldMusic(int world, int stage) {
    // The boss stages are tested before the world, so world 2 stage 4 gets the boss music and not
    // world 2's.
    if (stage == 5 || stage == 4) return EnumSound::BgmBoss;
    if (world == 2) return EnumSound::BgmWorld2;
    if (world == 3) return EnumSound::BgmWorld3;
    return EnumSound::BgmWorld1;
}

void WorldStageManager::PlayWorldMusic() {
    SoundManager::PlayBgm(GetWorldMusic(GameManager::GetCurrentWorld(), GameManager::GetCurrentStage()), true);
}
