/*
 * Builds a complete game world in which armory screens can be opened, and wraps the reading and
 * pressing of what they show. A test writes a save through the Store helpers and SetGold, calls
 * Open, inspects entities by slash-separated path, and reads the outcome back through the Stored
 * helpers and Gold. The managers are reached through static calls and outlive a single test, so
 * SetUp fills them before the runtime exists and TearDown resets them once it is gone.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/app/game_resource_component.h"
#include "game/armory/database_manager.h"
#include "game/armory/database_query_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/stage/gold_manager.h"
#include "persistence/player_data_test_support.h"
#include "support/feedback_recorder.h"
#include "support/game_reset.h"
#include "support/log_capture.h"
#include "support/new_save.h"
#include "support/temp_game_dir.h"
#include "support/world_setup.h"

// A fresh save, the packaged templates, art and resource registry, every game component, and
// the sample balance rows: item ids 1.. in enumeration order (DefaultWeapon 1, MachineGun 2,
// ... DefaultGrenade 5 ... DefaultHead 8 ... GasMaskHead 11 ...), so an upgrade from level L
// costs 1000 * id + L + 1, a gear piece costs 1000 * id + 2 and adds 100 * id + 1 lives.
class ArmoryScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        gameDir.emplace("quillfire_armory_screens");
        UsePackagedAssets();
        // Capturing starts ahead of the registrations and the save, so lines logged by those steps
        // land in `log` too.
        CaptureLog(log);
        ResetTimeAndLayers(PhysicsLayers::Game);
        RegisterComponents(RegisterGameComponents);
        ResetGameForTests();
        DatabaseQueryManager::SetForTests(SampleArmoryTables());
        StartWithNewPlayerData();
        // The runtime comes after the tables and the save, so components started in it find both
        // in place.
        runtime = std::make_unique<engine::Runtime>();
        runtime->createEntity("Game Resources")->addComponent<GameResourceComponent>();
    }

    void TearDown() override {
        // Entities go first, while the player data and database they may use still stand; the
        // temporary directory goes last, after the database is closed.
        runtime.reset();
        ResetGameForTests();
        PlayerDataManager::ResetForTests();
        DatabaseManager::Close();
        DatabaseQueryManager::SetForTests({});
        StopCapturingLog();
        engine::Paths::reset();
        gameDir.reset();
    }

    // Enum values count from 0 and item ids from 1. MachineGun is 1, so its id is 2 and the step
    // from level 4 costs 1000 * 2 + 4 + 1 = 2005.
    static int UpgradePrice(EnumWeapon kind, int level) { return 1000 * (static_cast<int>(kind) + 1) + level + 1; }
    // Heads start at id 8: GasMaskHead is 3, giving id 11 and a price of 11002.
    static int GearPrice(EnumHead kind) { return 1000 * (static_cast<int>(kind) + 8) + 2; }

    static void SetGold(int gold) { PlayerDataManager::SetInt(EnumPlayerDetails::Gold, gold); }
    static int Gold() { return GoldManager::GetGold(); }

    // The argument becomes the whole stored list, in the order given and with duplicates kept.
    static void StoreWeapons(std::vector<ArmoryWeaponModel> models) {
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryWeapon, ArmoryWeaponListModel(std::move(models)).ToJson());
    }
    static void StoreGrenades(std::vector<ArmoryGrenadeModel> models) {
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryGrenade, ArmoryGrenadeListModel(std::move(models)).ToJson());
    }
    static void StoreHeads(std::vector<ArmoryHeadModel> models) {
        PlayerDataManager::SetValue(EnumPlayerDetails::ArmoryHead, ArmoryHeadListModel(std::move(models)).ToJson());
    }
    // Parsed afresh from the stored JSON, so a check sees what was saved and not a screen's own
    // copy.
    static ArmoryWeaponListModel StoredWeapons() {
        return ArmoryWeaponListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon));
    }
    static ArmoryGrenadeListModel StoredGrenades() {
        return ArmoryGrenadeListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryGrenade));
    }
    static ArmoryHeadListModel StoredHeads() {
        return ArmoryHeadListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryHead));
    }

    // A screen template placed in the scene and run until it has opened.
    engine::Entity* Open(const std::string& templateName) {
        engine::Entity* screen = runtime->instantiate(templateName);
        runtime->runFrames(1);
        return screen;
    }

    static engine::Entity* At(engine::Entity* from, const std::string& path) {
        // A wrong path fails the test here but still returns null, so callers that chain a call
        // need a path that exists.
        engine::Entity* found = from->find(path);
        EXPECT_NE(found, nullptr) << "no entity at " << path;
        return found;
    }
    static std::string TextAt(engine::Entity* from, const std::string& path) {
        engine::Entity* holder = from->find(path);
        auto* text = holder ? holder->getComponent<engine::UIText>() : nullptr;
        // The placeholder makes a comparison fail with the path in its message instead of
        // crashing.
        return text ? text->text : "<no text at " + path + ">";
    }
    static std::string SpriteAt(engine::Entity* from, const std::string& path) {
        engine::Entity* holder = from->find(path);
        auto* image = holder ? holder->getComponent<engine::UIImage>() : nullptr;
        return image ? image->atlas + ":" + image->sprite : "<no image at " + path + ">";
    }
    static bool Shown(engine::Entity* from, const std::string& path) {
        engine::Entity* holder = from->find(path);
        // Reads the entity's own flag, not its parents'; a missing entity counts as hidden.
        return holder && holder->activeSelf();
    }

    // A button drawn as a canvas group: "enabled" (interactable, opaque) or "disabled"
    // (neither); anything else is a fault of its own.
    static std::string ButtonState(engine::Entity* from, const std::string& path) {
        // An empty path means `from` itself, as for a card that is its own button.
        engine::Entity* holder = path.empty() ? from : from->find(path);
        auto* group = holder ? holder->getComponent<engine::UIGroup>() : nullptr;
        if (!group) return "<no canvas group at " + path + ">";
        // Exact comparison works because 1.0 and 0.5 have exact float forms.
        if (group->interactable && group->alpha == 1.0f) return "enabled";
        if (!group->interactable && group->alpha == 0.5f) return "disabled";
        return "interactable " + std::to_string(group->interactable) + " alpha " + std::to_string(group->alpha);
    }

    // How many of the star images below `stars` show the star that is on.
    static int StarsOn(engine::Entity* from, const std::string& stars) {
        int on = 0;
        // A missing star yields SpriteAt's placeholder, which counts as off.
        for (int i = 1; i <= 5; ++i) on += SpriteAt(from, stars + "/Star" + std::to_string(i)) == "ui:ui/star_full" ? 1 : 0;
        return on;
    }

    static void Press(engine::Entity* from, const std::string& path) {
        engine::Entity* holder = path.empty() ? from : from->find(path);
        auto* button = holder ? holder->getComponent<engine::UIButton>() : nullptr;
        // A failed ASSERT leaves this helper, not the calling test.
        ASSERT_NE(button, nullptr) << "no button at " << path;
        button->submit();
    }

    bool Logged(engine::LogLevel level, const std::string& part) const { return AnyLineContains(log, level, part); }

    // Optional so that SetUp and TearDown decide when the directory exists.
    std::optional<TempGameDir> gameDir;
    LoggedLines log;
    FeedbackRecorder feedback;
    std::unique_ptr<engine::Runtime> runtime;
};
