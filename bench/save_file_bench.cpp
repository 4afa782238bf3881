// The save file's costs as the player data store pays them: one SetData (a full read and a full
// atomic write of the file) and one GetData (a full read), with all 28 keys present.
#include <benchmark/benchmark.h>

#include "engine/platform/paths.h"
#include "game/persistence/save_load_data_manager.h"
#include "support/temp_folder.h"

namespace {

class SaveDirectory {
public:
    SaveDirectory() : _folder("quillfire_save_bench") {
        engine::Paths::setPersistentDataPath((_folder.path() / "files").string());
        SaveLoadDataManager::ResetForTests();
    }
    ~SaveDirectory() {
        SaveLoadDataManager::ResetForTests();
    }

private:
    TempFolder _folder;
};

// A record as a long-running player's: every key, with the stage-star list the longest value.
std::shared_ptr<PlayerDataModel> FullRecord() {
    auto model = std::make_shared<PlayerDataModel>();
    std::string stars = "{\"StageStarModels\":[";
    for (int world = 1; world <= 3; ++world) {
        for (int stage = 1; stage <= 5; ++stage) {
            if (stars.back() == '}') stars += ",";
            stars += "{\"World\":" + std::to_string(world) + ",\"Stage\":" + std::to_string(stage) + ",\"Stars\":3}";
        }
    }
    stars += "]}";
    for (int32_t key = 0; key < EnumPlayerDetailsCount; ++key) {
        auto details = static_cast<EnumPlayerDetails>(key);
        std::string value = details == EnumPlayerDetails::StageStar ? stars : std::to_string(key * 1000);
        model->PlayerDataDetails.push_back({details, value});
    }
    return model;
}

void BM_SetData(benchmark::State& state) {
    SaveDirectory directory;
    auto model = FullRecord();
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, model);
    for (auto _ : state) {
        SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, model);
    }
}
BENCHMARK(BM_SetData)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetData(benchmark::State& state) {
    SaveDirectory directory;
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, FullRecord());
    for (auto _ : state) {
        auto loaded = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_GetData)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
