// What the world map costs when it shows the stars of all fifteen stages: each lookup decodes
// the stored star list twice (to check that it lists every stage, then to read it). Only the
// first lookup on the new save completes the list and writes the save file; the measured
// lookups write nothing. Also a gold change with one display registered (each one writes the
// save file).
#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/world_stage_manager.h"
#include "support/temp_game_dir.h"

namespace {

class TempSave {
public:
    TempSave() : dir_("quillfire_bench") {
        engine::Log::setQuiet(true);
        SaveLoadDataManager::ResetForTests();
        PlayerDataManager::ResetForTests();
        PlayerDataManager::CreateNewPlayerData();
    }
    ~TempSave() {
        PlayerDataManager::ResetForTests();
        SaveLoadDataManager::ResetForTests();
        GoldManager::ResetForTests();
        engine::Paths::reset();
    }

private:
    TempGameDir dir_;
};

class CountingDisplay : public engine::Object, public IGoldComponent {
public:
    void UpdatePlayerGold(int value) override { last = value; }
    int last = 0;
};

void BM_WorldMapStars(benchmark::State& state) {
    TempSave save;
    for (auto _ : state) {
        int total = 0;
        for (int world = 1; world <= WorldStageManager::MaxWorld; ++world) {
            for (int stage = 1; stage <= WorldStageManager::MaxStage; ++stage) total += WorldStageManager::GetStageStar(world, stage);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_WorldMapStars)->Unit(benchmark::kMillisecond);

void BM_AddGold(benchmark::State& state) {
    TempSave save;
    CountingDisplay display;
    GoldManager::AddGoldComponent(&display);
    for (auto _ : state) GoldManager::AddGold(1);
    benchmark::DoNotOptimize(display.last);
}
BENCHMARK(BM_AddGold)->Unit(benchmark::kMicrosecond);

}  // namespace
