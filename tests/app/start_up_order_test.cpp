/*
 * Runs the game's start-up with recording services in place of the real ones and checks the order
 * of its steps, that it runs once per process state, and how a failure ends it. The recorder notes
 * for each step whether player data and armory tables were already there, so one list of strings
 * proves both order and dependencies. Start-up, player data and database are static state shared
 * by the tests, which is why the fixture and the loops reset them. The last test goes through a
 * headless application to see what a failed step does to a whole run.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/app/application.h"
#include "engine/platform/paths.h"
#include "engine/scene/scene_manager.h"
#include "game/app/app_launcher.h"
#include "game/app/service_components.h"
#include "support/log_capture.h"
#include "game/app/game_manager.h"
#include "game/app/boot/game_start_up_services.h"
#include "game/app/start_up.h"
#include "game/armory/armory_database_manager.h"
#include "persistence/player_data_test_support.h"

namespace {

// Records each step, and what the store and database looked like when it ran.
class RecordingServices : public GameStartUpServices {
public:
    std::vector<std::string> steps;
    // The step that throws when it is recorded; it has to be set before RunStartUp. Left alone, no
    // step fails.
    std::string failAt;

    void CreateCommandBus() override { Record("command bus"); }
    // Recording comes before the real load, so this entry shows the state the step found. When
    // this is the failing step, the throw also keeps the load from happening.
    void InitPlayerData() override {
        Record("player data");
        GameStartUpServices::InitPlayerData();
    }
    // Sample tables stand in for the packaged database, so these tests need no asset files. The
    // entry reads "database+data" without "+tables" because it is recorded before they are set.
    void InitDatabase() override {
        Record("database");
        DatabaseQueryManager::SetForTests(SampleArmoryTables());
    }
    void InitAds() override { Record("ads"); }
    void InitLogin() override { Record("login"); }
    void InitPurchases() override { Record("purchases"); }

private:
    // Builds entries such as "ads+data+tables". The entry is stored before the throw, so a failing
    // step is still the last one in the list.
    void Record(const std::string& step) {
        std::string state;
        if (PlayerDataManager::IsInitialized()) state += "+data";
        if (!DatabaseQueryManager::GetArmoryModels().empty()) state += "+tables";
        steps.push_back(step + state);
        if (step == failAt) throw std::runtime_error("step failed: " + step);
    }
};

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStartUpForTests();
        DatabaseQueryManager::SetForTests({});
    }
    // The installed services are process-wide, so they are taken out here or the next test would
    // start with them.
    void TearDown() override {
        SetStartUpServices(nullptr);
        ResetStartUpForTests();
    }
    PlayerDataSandbox sandbox_;
};

TEST_F(StartUpTest, StepsRunInTheirFixedOrderEachAfterWhatItNeeds) {
    RecordingServices services;
    // Both flags start at the opposite of what is expected, so the test also fails if the callback
    // never runs.
    bool debugWhenInstanceSet = false;
    bool dataWhenInstanceSet = true;

    // The callback writes into the same list as the steps, which puts the moment the launcher
    // becomes the instance in order with them.
    ASSERT_TRUE(RunStartUp(true, services, [&] {
        debugWhenInstanceSet = GameManager::GetIsDebug();
        dataWhenInstanceSet = PlayerDataManager::IsInitialized();
        services.steps.push_back("instance");
    }));

    EXPECT_TRUE(debugWhenInstanceSet) << "the debug flag is set before the launcher becomes the instance";
    EXPECT_FALSE(dataWhenInstanceSet);
    EXPECT_EQ(services.steps, (std::vector<std::string>{"instance", "command bus", "player data", "database+data",
                                                        "ads+data+tables", "login+data+tables",
                                                        "purchases+data+tables"}));
    EXPECT_TRUE(GameManager::GetIsDebug());
    EXPECT_TRUE(HasStartUpRun());
}

// The second call passes false for debug, yet the flag stays true: the call is turned away before
// it touches the flag, the callback or a step.
TEST_F(StartUpTest, ASecondLauncherStartsNothingAndKeepsTheDebugFlag) {
    RecordingServices first;
    ASSERT_TRUE(RunStartUp(true, first));
    RecordingServices second;
    bool becameInstance = false;

    EXPECT_FALSE(RunStartUp(false, second, [&] { becameInstance = true; }));

    EXPECT_TRUE(second.steps.empty());
    EXPECT_FALSE(becameInstance);
    EXPECT_TRUE(GameManager::GetIsDebug());
}

TEST_F(StartUpTest, AFailingStepEndsStartUpThereAndItIsNotRetried) {
    for (const std::string failing : {"command bus", "player data", "database", "ads", "login", "purchases"}) {
        SCOPED_TRACE(failing);
        // SetUp runs once per test, not once per round, so each round clears the start-up mark,
        // the player data and the tables itself. Otherwise the second round would be refused as
        // already run.
        ResetStartUpForTests();
        PlayerDataManager::ResetForTests();
        DatabaseQueryManager::SetForTests({});
        RecordingServices services;
        services.failAt = failing;

        EXPECT_THROW(RunStartUp(false, services), std::runtime_error);
        ASSERT_FALSE(services.steps.empty());
        // Entries carry a state suffix, so only the front is compared: "database+data" cut to 8
        // characters is "database".
        EXPECT_EQ(services.steps.back().substr(0, failing.size()), failing) << "a step after the failing one ran";

        RecordingServices again;
        // A start-up that threw still counts as having run, so a healthy second set of services is
        // refused too.
        EXPECT_FALSE(RunStartUp(false, again));
        EXPECT_TRUE(again.steps.empty());
    }
}

TEST_F(StartUpTest, TheInstalledServicesAreUsed) {
    auto services = std::make_shared<RecordingServices>();
    SetStartUpServices(services);
    ASSERT_TRUE(RunStartUp(false));
    // Six steps and no "instance" entry, because no callback is passed here.
    EXPECT_EQ(services->steps.size(), 6u);
    EXPECT_FALSE(GameManager::GetIsDebug());
}

TEST_F(StartUpTest, TheGamesOwnServicesLoadThePlayerDataAndThePackagedDatabase) {
    engine::Paths::setAssetsPath(QUILLFIRE_TEST_ASSETS_DIR);
    GameStartUpServices services;

    ASSERT_TRUE(RunStartUp(false, services));

    ASSERT_TRUE(PlayerDataManager::IsInitialized());
    EXPECT_FALSE(DatabaseQueryManager::GetArmoryModels().empty());
    // As a stage start does: read the lists, then ask for the values.
    EXPECT_TRUE(ArmoryDatabaseManager::GetArmoryWeaponList().ArmoryWeaponModels[1].IsUnlocked);
    ArmoryDatabaseManager::GetArmoryGrenadeList();
    for (auto kind : EnumWeaponValues) EXPECT_GE(ArmoryDatabaseManager::GetArmoryDamage(kind), 0) << ToString(kind);
    for (auto kind : EnumGrenadeValues) EXPECT_GE(ArmoryDatabaseManager::GetArmoryAmmo(kind), 0) << ToString(kind);
    for (auto kind : EnumHeadValues) EXPECT_GE(ArmoryDatabaseManager::GetArmoryCost(kind), 0) << ToString(kind);
    for (auto kind : EnumFeetValues) EXPECT_GE(ArmoryDatabaseManager::GetArmoryLife(kind), 0) << ToString(kind);
}

// The launcher is where start-up meets the run: a failed step (a balance database that fails its
// check, say) ends the run before its first frame, with one line naming the reason.
TEST_F(StartUpTest, AFailingStepStopsTheRunBeforeItsFirstFrameWithOneLine) {
    for (const std::string failing : {"player data", "database", "purchases"}) {
        SCOPED_TRACE(failing);
        ResetStartUpForTests();
        PlayerDataManager::ResetForTests();
        auto services = std::make_shared<RecordingServices>();
        services->failAt = failing;
        SetStartUpServices(services);
        LoggedLines log;
        CaptureLog(log);

        engine::AppOptions options;
        options.headless = true;
        options.frames = 600;
        engine::Application app(options);
        // The component types have to be registered before the scene below names "AppLauncher".
        RegisterServiceComponents();
        ASSERT_TRUE(app.runtime().scenes().loadSceneFromJson(
            "Boot", {{"entities", {{{"name", "App Launcher"}, {"components", {{{"type", "AppLauncher"}}}}}}}}));
        const int status = app.run();
        StopCapturingLog();

        EXPECT_EQ(status, 1);
        // Up to 600 frames were allowed, so zero shows that the failure ended the run and not the
        // frame limit.
        EXPECT_EQ(app.framesRun(), 0u);
        int stopLines = 0;
        for (const auto& [level, line] : log) {
            if (line.find("Start-up stopped: step failed: " + failing) != std::string::npos) {
                EXPECT_EQ(level, engine::LogLevel::Error);
                ++stopLines;
            }
        }
        EXPECT_EQ(stopLines, 1);
        // The launcher reports the failure itself; it must not also surface as an ordinary
        // component error, which would be a second line for one cause.
        EXPECT_FALSE(AnyLineContains(log, engine::LogLevel::Error, "onCreate failed"));
    }
}

}  // namespace
