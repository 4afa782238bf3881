/*
 * Gives tests access to the shipped data: the stage template a registry entry names, the reward
 * row of a world level, and the entities a built stage holds. The first two read their source anew
 * on each call, and the last walks a tree already built.
 */
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/app/database/database_manager.h"
#include "game/app/database/database_query_manager.h"
#include "stage/stage_loader_fixture.h"

// The stages as the game ships them: what the registry hands out and what their reward rows ask.
class ShippedStageTest : public StageLoaderTest {
protected:
    // The database is closed before the base class removes the runtime and the temporary folder.
    void TearDown() override {
        DatabaseManager::Close();
        DatabaseQueryManager::SetForTests({});
        StageLoaderTest::TearDown();
    }

    static std::string registryTemplate(int world, int stage) {
        std::ifstream in(std::string(QUILLFIRE_TEST_ASSETS_DIR) + "/registry.json");
        const nlohmann::json registry = nlohmann::json::parse(in);
        for (const auto& entry : registry.at("worldStageResources")) {
            if (entry.at("World") == world && entry.at("Stage") == stage) return entry.at("StageTemplate");
        }
        return "";
    }

    static LevelRewardModel rewardRow(int worldLevel) {
        DatabaseQueryManager::Init();
        for (const auto& row : DatabaseQueryManager::GetLevelRewardModels()) {
            if (row.WorldLevel == worldLevel) return row;
        }
        ADD_FAILURE() << "no reward row " << worldLevel;
        // ADD_FAILURE does not stop the test, so the caller goes on with a default row.
        return {};
    }

    // The entities placed from templates named `prefix`, or starting with it when it ends in '/'.
    static std::vector<engine::Entity*> placed(engine::Entity* stage, const std::string& prefix) {
        std::vector<engine::Entity*> found, stack = {stage};
        while (!stack.empty()) {
            engine::Entity* e = stack.back();
            stack.pop_back();
            // `prefix` must not be empty, since back() on an empty string is undefined.
            // Placeholders are left out below even when their name matches.
            const bool named = prefix.back() == '/' ? e->name().rfind(prefix, 0) == 0 : e->name() == prefix;
            if (named && e->tag() != "Placeholder") found.push_back(e);
            for (const auto& c : e->children()) stack.push_back(c.get());
        }
        return found;
    }
};
