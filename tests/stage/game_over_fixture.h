#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/game_reset.h"
#include "engine/core/entity.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/app/game_manager.h"
#include "game/combat/health_manager.h"
#include "game/combat/lives_manager.h"
#include "game/online/ads_manager.h"
#include "game/online/analytics_manager.h"
#include "game/stage/game_over_component.h"
#include "game/stage/game_over_manager.h"
#include "game/app/boot/physics_layers.h"
#include "game/combat/health_components.h"
#include "game/stage/stage_components.h"
#include "game/stage/stage_loader.h"
#include "game/stage/world_stage_manager.h"
#include "stage/stage_test_fixture.h"
#include "support/fake_ads_provider.h"

// Analytics events as the logging sink would write them ("mission_Success World=1 Stage=2").
class RecordingAnalyticsSink : public IAnalyticsSink {
public:
    void CustomEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events.push_back(AnalyticsManager::Describe(name, parameters));
    }
    void Flush() override { ++flushes; }
    std::vector<std::string> events;
    int flushes = 0;
};

// The shipped end screen in a stage of world 1, stage 1 against the shipped database, with the
// tutorial done, no gold, a controllable advertising service and recorded analytics.
class GameOverTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        useRealDatabase();
        LoadPhysicsLayers();
        ads = std::make_shared<FakeAdsProvider>();
        analytics = std::make_shared<RecordingAnalyticsSink>();
        AdsManager::SetProvider(ads);
        AdsManager::Init();  // as start-up does: the first rewarded video is loading
        AnalyticsManager::SetSink(analytics);
        ResetGameForTests();

        PlayerDataManager::SetValue(EnumPlayerDetails::IsTutorial, "false");
        WorldStageManager::UpdateStageStar();
        playStage(1, 1);
        LevelRewardManager::SetRewardCondition(50, 2, 1);
        screen = addEndScreen();
    }

    void TearDown() override {
        AdsManager::SetProvider(nullptr);
        AnalyticsManager::SetSink(nullptr);
        ResetGameForTests();
        StageTest::TearDown();
    }

    static void playStage(int world, int stage) {
        GameManager::SetCurrentWorld(world);
        GameManager::SetCurrentStage(stage);
        GameManager::SetEnumGameState(EnumGameState::Playing);
        LevelRewardManager::ResetRewards();
    }

    GameOverComponent* addEndScreen() {
        engine::Entity* root = runtime->instantiate("UI/EndScreen");
        if (!root) return nullptr;
        runtime->runFrames(1);
        return root->getComponent<GameOverComponent>();
    }

    // The attempt's results: kills, rescues and coins.
    static void score(int kills, int rescues, int coins) {
        for (int i = 0; i < kills; ++i) LevelRewardManager::AddEnemy();
        for (int i = 0; i < rescues; ++i) LevelRewardManager::AddPrisoner();
        for (int i = 0; i < coins; ++i) LevelRewardManager::AddGold();
    }

    // Game time in frames of 1/60 s.
    void advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) runtime->stepFrame(1.0f / 60.0f);
    }
    // Long enough for every star to drop and the gold to count up.
    void finishAnimations() { advance(2.5); }

    engine::Entity* widget(const std::string& path) const { return screen->entity().find(path); }
    bool shown(const std::string& path) const {
        engine::Entity* e = widget(path);
        return e && e->activeInHierarchy();
    }
    std::string goldLine() const { return widget("MissionSuccess/GoldText")->getComponent<engine::UIText>()->text; }
    std::vector<bool> starsShown() const {
        return {shown("MissionSuccess/Stars/Star1"), shown("MissionSuccess/Stars/Star2"), shown("MissionSuccess/Stars/Star3")};
    }
    // Presses a button the player can see.
    void click(const std::string& path) {
        ASSERT_TRUE(shown(path)) << path << " is not shown";
        widget(path)->getComponent<engine::UIButton>()->submit();
    }

    int count(EnumSound soundId) const { return feedback.sounds(soundId); }

    std::shared_ptr<FakeAdsProvider> ads;
    std::shared_ptr<RecordingAnalyticsSink> analytics;
    GameOverComponent* screen = nullptr;
};
