/*
 * Gives the health, lives and respawn tests a common start: reset static managers, small database
 * tables, a new save and a runtime that advances in fixed frames. The helpers build entities in
 * that runtime, and the tests then act on them through the static managers. FakePlayerComponent
 * stands in for the character and records the calls it receives. Since the managers are static,
 * state is reset both before and after a test.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/game_reset.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/paths.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/app/database/database_query_manager.h"
#include "game/combat/health_components.h"
#include "game/combat/health_manager.h"
#include "game/combat/lives_manager.h"
#include "game/stage/game_over_manager.h"
#include "game/combat/respawn_point_component.h"
#include "game/combat/respawn_point_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/save_load_data_manager.h"
#include "game/player/i_player_component.h"
#include "game/player/player_manager.h"
#include "game/stage/powerup_manager.h"
#include "game/stage/stage_loader.h"
#include "support/feedback_recorder.h"
#include "support/log_capture.h"
#include "support/new_save.h"
#include "support/player_doubles.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

// The character as the player registry sees it: hidden by deactivation, immortal for 2
// seconds after a hit (blinking left out), and a journal of what it was told.
class FakePlayerComponent : public NoOpPlayerComponent {
public:
    void StartImmortal() override {
        // Counted before the routine starts, so the number tells how many windows were opened,
        // whether or not they have ended.
        ++immortalStarts;
        startRoutine(Immortal());
    }
    void StopMovement() override { ++stops; }
    void ShowPlayer(bool isShow) override {
        // The journal keeps the order of calls, for example {false, true} for a hide followed by a
        // show, while setActive lets tests read the current state from the entity.
        shows.push_back(isShow);
        entity().setActive(isShow);
    }
    void SetPlayerPosition(engine::Vec2 position) override {
        placements.push_back(position);
        entity().setPosition(position);
    }

    // These records only grow. A test that cares about one phase clears the lists or compares with
    // an earlier count.
    int immortalStarts = 0;
    int stops = 0;
    std::vector<bool> shows;
    std::vector<engine::Vec2> placements;

private:
    // Assumes that windows do not overlap: the first routine to finish clears the shared flag,
    // even if a later one were still waiting.
    engine::Routine Immortal() {
        PlayerManager::SetIsImmortal(true);
        co_await engine::WaitSeconds{PlayerManager::ImmortalTime};
        PlayerManager::SetIsImmortal(false);
    }
};

// A fresh save and small balance tables in a temporary directory, a runtime, captured log
// lines and recorded feedback. The gear's life bonuses are the Level1 values of `gearLife`.
class HealthTest : public ::testing::Test {
protected:
    void SetUp() override {
        gameDir.emplace("quillfire_health");
        UsePackagedAssets();
        CaptureLog(log);
        ResetTimeAndLayers(PhysicsLayers::Game);
        RegisterComponents(RegisterHealthComponents);

        GameManager::Reset();
        // The state matters to the respawn tests: in Playing the respawn point hides and places
        // the player at the stage start, in Multiplayer it does not.
        GameManager::SetEnumGameState(EnumGameState::Playing);
        PowerupManager::ResetForTests();
        // Empty gear means a bonus of 0 for every piece, so lives come from the save and power-ups
        // until a test installs other tables.
        setTables({});
        StartWithNewPlayerData();

        PlayerManager::ClearPlayerComponents();
        PlayerManager::SetIsImmortal(false);
        ResetGameForTests();
        // Created last, so no entity exists while the static managers are being reset.
        runtime = std::make_unique<engine::Runtime>();
    }

    void TearDown() override {
        // Goes first, so that components are destroyed before the static managers that refer to
        // them are reset. The temporary directory goes last, after the paths have been reset.
        runtime.reset();
        ResetGameForTests();
        PlayerManager::ClearPlayerComponents();
        PowerupManager::ResetForTests();
        PlayerDataManager::ResetForTests();
        DatabaseQueryManager::SetForTests({});
        StopCapturingLog();
        engine::Paths::reset();
        gameDir.reset();
    }

    struct GearLife {
        // The order matters to the brace lists in the tests: {1, 0, 0, 0, 5} means 1 for the
        // default head and 5 for the gas mask.
        int head = 0, body = 0, arms = 0, feet = 0, gasMaskHead = 0;
    };

    // One Powerup row per kind (health 2, damage 1, life 1) and the default gear's bonuses.
    static void setTables(GearLife gearLife) {
        DatabaseTables tables;
        tables.powerupModels = {
            {1, "PlusHealth", "Extra health", 0, 2, 100},
            {2, "PlusDamage", "Extra damage", 1, 1, 150},
            {3, "PlusLife", "Extra life", 2, 1, 200},
        };
        tables.armoryModels = {{1, "DefaultHead"}, {2, "DefaultBody"}, {3, "DefaultArms"}, {4, "DefaultFeet"},
                               {5, "GasMaskHead"}};
        // Must keep the order of the armory rows above, because position i becomes ArmoryId i + 1.
        // The gas mask is at position 4 and so belongs to row 5.
        const int bonuses[] = {gearLife.head, gearLife.body, gearLife.arms, gearLife.feet, gearLife.gasMaskHead};
        for (int i = 0; i < 5; ++i) {
            ArmoryDamageModel row;
            row.Id = i + 1;
            row.ArmoryId = i + 1;
            row.Level1 = bonuses[i];
            tables.armoryDamageModels.push_back(row);
        }
        DatabaseQueryManager::SetForTests(std::move(tables));
    }

    // A registered "LocalPlayerId" soldier at `at` with a small dynamic body.
    FakePlayerComponent* addPlayer(engine::Vec2 at = {0, 0}, const std::string& id = ConstantsManager::LocalPlayerId) {
        engine::Entity* e = runtime->createEntity("Soldier");
        e->setTag(ConstantsManager::PlayerTag);
        e->setPosition(at);
        auto* player = e->addComponent<FakePlayerComponent>();
        e->addComponent<NoOpPlayerInput>(id);
        // Registered by hand and at once, so a test can hit the player without running a frame
        // first.
        PlayerManager::AddPlayerComponent(id, player);
        return player;
    }

    // The respawn point with its arrival light as a child, not yet started.
    RespawnPointComponent* addRespawnPoint(std::vector<engine::Vec2> points) {
        engine::Entity* e = runtime->createEntity("RespawnPoint");
        runtime->createEntity("WarpLight", e);
        auto* point = e->addComponent<RespawnPointComponent>();
        // Filled in after addComponent, which is early enough because the component starts in a
        // later frame.
        point->respawnPoints = std::move(points);
        return point;
    }

    // Game time in frames of 1/60 s.
    void advance(double seconds) {
        // Rounded, not cut off, so that a product just below a whole number does not lose a frame.
        // For example, 2.1 seconds become 126 frames.
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) runtime->stepFrame(1.0f / 60.0f);
    }

    bool logged(engine::LogLevel level, const std::string& part) const { return AnyLineContains(log, level, part); }

    // Optional, so that SetUp and TearDown decide when the directory exists, and not the
    // construction of the fixture.
    std::optional<TempGameDir> gameDir;
    LoggedLines log;
    FeedbackRecorder feedback;
    std::unique_ptr<engine::Runtime> runtime;
};
