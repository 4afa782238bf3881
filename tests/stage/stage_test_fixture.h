#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/game_reset.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/app/game_manager.h"
#include "game/app/database/database_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/stage/gold_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/stage/powerup_manager.h"
#include "game/stage/stage_components.h"
#include "support/feedback_recorder.h"
#include "support/log_capture.h"
#include "support/new_save.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

// A fresh save in a temporary directory, the built assets (balance database and scenes), a
// runtime for components, and captured log lines. The balance tables start as the small set
// below; tests that need the shipped rows call useRealDatabase().
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        gameDir.emplace("quillfire_stage");
        UsePackagedAssets();
        CaptureLog(log);
        ResetTimeAndLayers(PhysicsLayers::EngineDefaults);
        RegisterComponents(RegisterStageComponents);

        ResetGameForTests();
        DatabaseQueryManager::SetForTests(smallTables());
        StartWithNewPlayerData();
        runtime = std::make_unique<engine::Runtime>();
    }

    void TearDown() override {
        runtime.reset();
        ResetGameForTests();
        PlayerDataManager::ResetForTests();
        DatabaseManager::Close();
        DatabaseQueryManager::SetForTests({});
        StopCapturingLog();
        engine::Paths::reset();
        gameDir.reset();
    }

    // One Powerup row per kind (values 1, 2, 1) and two reward rows.
    static DatabaseTables smallTables() {
        DatabaseTables tables;
        tables.powerupModels = {
            {1, "PlusHealth", "Extra health", 0, 1, 100},
            {2, "PlusDamage", "Extra damage", 1, 2, 150},
            {3, "PlusLife", "Extra life", 2, 1, 200},
        };
        tables.levelRewardModels = {{1, 11, 50, 10, 2}, {2, 23, 80, 0, 0}};
        return tables;
    }

    // The balance database built with the game, installed and loaded as at start-up.
    void useRealDatabase() { DatabaseQueryManager::Init(); }

    // Forgets the live record and loads it back from the save file.
    void reloadSave() {
        PlayerDataManager::ResetForTests();
        SaveLoadDataManager::ResetForTests();
        PlayerDataManager::Init();
    }

    std::filesystem::path savePath() const { return SaveLoadDataManager::SavePath(); }

    bool logged(engine::LogLevel level, const std::string& part) const { return AnyLineContains(log, level, part); }

    engine::Entity* entity(const std::string& name, engine::Entity* parent = nullptr) {
        return runtime->createEntity(name, parent);
    }

    std::optional<TempGameDir> gameDir;
    LoggedLines log;
    FeedbackRecorder feedback;
    std::unique_ptr<engine::Runtime> runtime;
};
