#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/game_reset.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_builder.h"
#include "game/app/database/armory_database_manager.h"
#include "game/combat/health_components.h"
#include "game/enemies/enemy_components.h"
#include "game/player/player_manager.h"
#include "game/stage/level_reward_manager.h"
#include "game/stage/powerup_manager.h"
#include "persistence/player_data_test_support.h"
#include "support/feedback_recorder.h"
#include "support/log_capture.h"
#include "support/player_doubles.h"
#include "support/world_setup.h"

// A fresh save, the sample balance rows, the game's physics layers, the built assets, the
// enemy components known to scene data, recorded feedback and a runtime.
class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        UsePackagedAssets();
        CaptureProblems(errors, &warnings);
        ResetTimeAndLayers(PhysicsLayers::Game);
        RegisterComponents(RegisterEnemyComponents, RegisterHealthComponents);

        DatabaseTables tables = SampleArmoryTables();
        tables.powerupModels = {{1, "PlusHealth", "", 0, 1, 100}, {2, "PlusDamage", "", 1, 7, 150}, {3, "PlusLife", "", 2, 1, 200}};
        DatabaseQueryManager::SetForTests(tables);
        PlayerDataManager::CreateNewPlayerData();
        // As at start-up: the weapon and grenade lists are complete before a stage is played.
        ArmoryDatabaseManager::UpdatedArmoryWeaponList();
        ArmoryDatabaseManager::UpdatedArmoryGrenadeList();
        ResetGameForTests();
        PlayerManager::ClearPlayerComponents();
        runtime = std::make_unique<engine::Runtime>();
    }

    void TearDown() override {
        runtime.reset();
        PlayerManager::ClearPlayerComponents();
        ResetGameForTests();
        DatabaseQueryManager::SetForTests({});
        StopCapturingLog();
    }

    // A template instance under a short name, for the recorded feedback.
    engine::Entity* place(const std::string& templateName, const std::string& name, engine::Vec2 at = {}) {
        engine::Entity* e = runtime->instantiate(templateName);
        if (!e) return nullptr;
        e->setName(name);
        e->setPosition(at);
        return e;
    }

    engine::Entity* build(const nlohmann::json& definition) {
        return runtime->adopt(engine::SceneBuilder::build(definition, "test"));
    }

    // A registered local character (tag "Player", input id "LocalPlayerId") with a small
    // weightless body, so it can be moved into and out of detection zones.
    engine::Entity* spawnPlayer(engine::Vec2 at, const std::string& id = "LocalPlayerId") {
        engine::Entity* player = weightlessSoldier(at);
        player->addComponent<NoOpPlayerInput>(id);
        auto* character = player->addComponent<NoOpPlayerComponent>();
        PlayerManager::AddPlayerComponent(id, engine::Ref<IPlayerComponent>(character));
        return player;
    }

    // The character's body alone: tag "Player" on the player layer, a small box that does not fall.
    engine::Entity* weightlessSoldier(engine::Vec2 at) {
        return build({{"name", "Soldier"},
                      {"tag", "Player"},
                      {"layer", "Player"},
                      {"position", {at.x, at.y}},
                      {"components",
                       {{{"type", "RigidBody2D"}, {"gravityScale", 0}}, {{"type", "BoxCollider2D"}, {"size", {0.5, 1.0}}}}}});
    }

    // Game time at the fixed step.
    void seconds(double s) { runtime->runFrames(static_cast<int>(s * 60.0 + 0.5)); }

    bool logged(const std::vector<std::string>& lines, const std::string& part) const { return AnyLineContains(lines, part); }

    // Declared before the runtime: components report to them until the runtime is gone.
    PlayerDataSandbox sandbox;
    FeedbackRecorder feedback;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::unique_ptr<engine::Runtime> runtime;
};
