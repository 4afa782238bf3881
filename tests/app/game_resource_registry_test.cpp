/*
 * Checks that GameResourceManager's static lookups are answered from the tables of the registered
 * GameResourceComponent. Most tests pass a small JSON text to the fixture's registry(), which
 * loads it while the entity is inactive and then activates it, so the tables are in place before
 * the first lookup. A lookup that finds no record gives an empty answer and an error line, which
 * the fixture collects from the log. The last test sends the packaged registry through the same
 * route and expects an answer for each key it tries.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "game/app/game_resource_manager.h"

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::setAssetsPath(QUILLFIRE_TEST_ASSETS_DIR);
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            // Only errors are kept, so the exact counts below are not upset by warnings. The line
            // arrives as a view and is copied into a string, because the view need not outlive the
            // call.
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The runtime goes first, while the sink and the error list still exist for anything
        // logged during its destruction. The sink captures this fixture, so it must be removed
        // before the fixture is gone.
        runtime.reset();
        engine::Log::setSink(nullptr);
    }
    GameResourceComponent* registry(const std::string& tables) {
        engine::Entity* e = runtime->createEntity("Registry");
        // Being inactive keeps the component from starting until its tables are loaded. The file
        // name is cleared so that the given text is the source of the answers.
        e->setActive(false);
        auto* c = e->addComponent<GameResourceComponent>();
        c->registryFile.clear();
        c->LoadTables(tables, "test.json");
        e->setActive(true);
        // The component belongs to its entity, so the pointer is valid no longer than the runtime.
        return c;
    }
    std::vector<std::string> errors;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

TEST_F(RegistryTest, StageLookupNeedsBothWorldAndStageAndFirstRecordWins) {
    registry(R"({"worldStageResources": [
        {"World": 1, "Stage": 1, "StageTemplate": "A"},
        {"World": 1, "Stage": 2, "StageTemplate": "B"},
        {"World": 1, "Stage": 2, "StageTemplate": "C"},
        {"World": 2, "Stage": 1, "StageTemplate": "D"}]})");
    // Two records match world 1 stage 2, "B" and "C", and the earlier one answers.
    EXPECT_EQ(GameResourceManager::GetWorldStage(1, 2).name, "B");
    EXPECT_EQ(GameResourceManager::GetWorldStage(2, 1).name, "D");
    EXPECT_TRUE(GameResourceManager::GetWorldStage(2, 2).empty());  // only the world matches
    // World 2 and stage 2 both occur in the table, but not in one record. That lookup is the only
    // one of the three to add an error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("world 2 stage 2"), std::string::npos);
}

TEST_F(RegistryTest, GrenadeBoxSpriteOfManagerIsTheComponentsGrenadeSprite) {
    auto* c = registry(R"({"grenadeResources": [{"EnumGrenade": "Molotov", "GrenadeBoxSprite": "weapons:icon/grenade/Molotov"}]})");
    // The manager and the component are asked by different names and must read the same field of
    // the same record.
    EXPECT_EQ(GameResourceManager::GetGrenadeBoxSprite(EnumGrenade::Molotov), c->GetGrenadeSprite(EnumGrenade::Molotov));
    EXPECT_EQ(GameResourceManager::GetGrenadeBoxSprite(EnumGrenade::Molotov).name, "weapons:icon/grenade/Molotov");
}

TEST_F(RegistryTest, MissingKeyIsAContentErrorWithAnEmptyAnswer) {
    registry(R"({"headResources": [{"EnumHead": "DefaultHead", "HeadSprite": "soldier:gear/head/Default"}]})");
    // GasMaskHead has no record at all, which is an error. DefaultHead has a record whose box
    // sprite was left out, which gives an empty answer without one, so the total stays at one.
    EXPECT_TRUE(GameResourceManager::GetHeadSprite(EnumHead::GasMaskHead).empty());
    EXPECT_TRUE(GameResourceManager::GetHeadBoxSprite(EnumHead::DefaultHead).empty());  // left empty: no error
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GasMaskHead"), std::string::npos);
}

TEST_F(RegistryTest, LookupBeforeAnyRegistryIsReportedNotACrash) {
    EXPECT_TRUE(GameResourceManager::GetAudioClip(EnumSound::SfxJump).empty());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RegistryTest, SecondRegistryRemovesItselfAndTheFirstKeepsAnswering) {
    registry(R"({"soundResources": [{"EnumSound": "SfxJump", "AudioClip": "first.wav"}]})");
    engine::Entity* later = runtime->createEntity("Later");
    // The second component names a real file. If it took over, the answer would come from that
    // file instead of being "first.wav".
    later->addComponent<GameResourceComponent>()->registryFile = "registry.json";
    // The newcomer needs a frame to start, find the first registry in place and remove its entity.
    runtime->runFrames(1);
    EXPECT_EQ(GameResourceManager::GetAudioClip(EnumSound::SfxJump).name, "first.wav");
    EXPECT_EQ(runtime->find("Later"), nullptr);
}

TEST_F(RegistryTest, BadTablesAreRejectedWithTheirPlace) {
    // Built by hand instead of through registry() so that the throwing LoadTables call sits inside
    // the try block. The entity is never activated, so this component does not register.
    engine::Entity* e = runtime->createEntity("R");
    e->setActive(false);
    auto* c = e->addComponent<GameResourceComponent>();
    try {
        c->LoadTables(R"({"weaponResources": [{"enumWeapon": "Laser"}]})", "bad.json");
        FAIL() << "expected a content error";
    } catch (const std::exception& ex) {
        // The message must lead to the bad entry: file name, table name and the index of the
        // record within it, here 0.
        EXPECT_NE(std::string(ex.what()).find("bad.json: weaponResources[0]"), std::string::npos) << ex.what();
    }
}

TEST_F(RegistryTest, PackagedRegistryHasARecordForEveryKey) {
    std::ifstream in(engine::Paths::asset("registry.json"));
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    registry(text.str());
    // The loop numbers are cast to the enums, so it relies on the values 0 to 3 being in use in
    // all five of them.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(GameResourceManager::GetWeaponBoxSprite(static_cast<EnumWeapon>(i)).empty());
        EXPECT_FALSE(GameResourceManager::GetWeaponAnimator(static_cast<EnumWeapon>(i)).empty());
        EXPECT_FALSE(GameResourceManager::GetHeadAnimator(static_cast<EnumHead>(i)).empty());
        EXPECT_FALSE(GameResourceManager::GetBodyAnimator(static_cast<EnumBody>(i)).empty());
        EXPECT_FALSE(GameResourceManager::GetArmsAnimator(static_cast<EnumArms>(i)).empty());
        EXPECT_FALSE(GameResourceManager::GetFeetAnimator(static_cast<EnumFeet>(i)).empty());
        EXPECT_FALSE(GameResourceManager::GetHeadSprite(static_cast<EnumHead>(i)).empty());
    }
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(GameResourceManager::GetGrenadeBoxSprite(static_cast<EnumGrenade>(i)).empty());
    // The sounds are counted by name: the loop ends at the first value without one, so a newly
    // named sound is checked without changing this test.
    for (int i = 0; !EnumSoundName(static_cast<EnumSound>(i)).empty(); ++i) {
        EXPECT_FALSE(GameResourceManager::GetAudioClip(static_cast<EnumSound>(i)).empty()) << i;
    }
    // Three worlds of five stages make 15 records.
    for (int w = 1; w <= 3; ++w) {
        for (int s = 1; s <= 5; ++s) EXPECT_FALSE(GameResourceManager::GetWorldStage(w, s).empty());
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
