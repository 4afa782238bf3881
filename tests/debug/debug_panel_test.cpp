/*
 * Runs the debug panel inside a live menu scene and checks opening, password entry, the gold,
 * world and stage actions, clearing of saved data, scene loads and drawing. The fixture sets the
 * debug flag, starts the scene and takes the panel from DebugComponent::Instance() after one
 * frame. The tests call the panel's setters and click handlers directly, then read the outcome
 * from the panel, PlayerDataManager or PrefsManager. Those that use an action unlock the panel
 * first.
 */
#include <imgui.h>

#include <limits>
#include <string>
#include <vector>

#include "app/scene_flow_fixture.h"
#include "game/menus/debug_component.h"
#include "game/persistence/prefs_manager.h"
#include "game/stage/gold_manager.h"

namespace {

// A gold display that notes what it is told.
class NotedGoldDisplay : public engine::Component, public IGoldComponent {
public:
    // Kept in call order, so comparing the whole vector catches a missing, repeated or wrong
    // redraw.
    std::vector<int> shown;
    void UpdatePlayerGold(int value) override { shown.push_back(value); }
};

class DebugPanelTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        GameManager::SetIsDebug(true);
        startIn(ConstantsManager::MenuScene);
        DebugComponent::Create();
        runtime->runFrames(1);
        panel = DebugComponent::Instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use
        // a null panel.
        ASSERT_NE(panel, nullptr);
    }
    // The debug button toggles the panel, so call this only while it is closed; on an open panel
    // the first step would close it.
    void unlock() {
        panel->OnClickDebugButton();
        panel->SetPasswordText(ConstantsManager::DebugPassword);
        panel->OnClickPasswordButton();
    }
    DebugComponent* panel = nullptr;
};

TEST_F(DebugPanelTest, OnlyTheExactPasswordUnlocksTheActionsAndOnlyOncePerRun) {
    panel->OnClickDebugButton();
    EXPECT_TRUE(panel->IsOpen());
    // The last entry is the right password plus a trailing space, so trimming the input or
    // matching only its beginning would fail here.
    for (const std::string& wrong : {std::string(""), std::string("QUILLFIRE-DEBUG"), std::string(ConstantsManager::DebugPassword) + " "}) {
        panel->SetPasswordText(wrong);
        panel->OnClickPasswordButton();
        EXPECT_FALSE(panel->IsShowDebug()) << wrong;
    }
    panel->SetPasswordText(ConstantsManager::DebugPassword);
    panel->OnClickPasswordButton();
    EXPECT_TRUE(panel->IsShowDebug());

    // Closing and reopening asks for no second password: the unlocked state outlives the open one.
    panel->OnClickDebugButton();
    EXPECT_FALSE(panel->IsOpen());
    panel->OnClickDebugButton();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->IsShowDebug());
}

TEST_F(DebugPanelTest, TheDebugButtonShowsOnlyInDebugRuns) {
    EXPECT_TRUE(panel->IsDebugButtonShown());
    GameManager::SetIsDebug(false);
    EXPECT_FALSE(panel->IsDebugButtonShown());
}

TEST_F(DebugPanelTest, GoldTakesDigitsOnlyClampsToInt32AndRedrawsEveryDisplay) {
    auto* display = runtime->createEntity("Gold Display")->addComponent<NotedGoldDisplay>();
    GoldManager::AddGoldComponent(engine::Ref<IGoldComponent>(display));
    unlock();
    struct Case {
        std::string typed;
        int32_t gold;
    };
    // Non-digits are dropped and the rest is read as one number: "12a3" gives 123 and "-40" loses
    // its sign. Empty text counts as 0, twenty nines stop at 2147483647, and the field is
    // rewritten, so "0007" reads "7" afterwards.
    const std::vector<Case> cases{
        {"", 0},
        {"250", 250},
        {"12a3", 123},
        {"-40", 40},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"99999999999999999999", std::numeric_limits<int32_t>::max()},
        {"0007", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, because exactly one update per click is expected below.
        display->shown.clear();
        panel->SetGoldText(c.typed);
        panel->OnClickGoldButton();
        EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Gold), c.gold);
        EXPECT_EQ(panel->GoldText(), std::to_string(c.gold));
        EXPECT_EQ(display->shown, std::vector<int>{c.gold});
    }
}

TEST_F(DebugPanelTest, WorldAndStageChoicesStayWithinTheCampaign) {
    unlock();
    struct Case {
        int world, stage;
        const char* storedWorld;
        const char* storedStage;
    };
    // Choices count from 0 and are stored as text counting from 1, so {2, 4} is saved as "3" and
    // "5". Choices past the end, such as {7, 9}, land on the last world and stage, negative ones
    // on the first.
    const std::vector<Case> cases{{0, 0, "1", "1"}, {2, 4, "3", "5"}, {7, 9, "3", "5"}, {-1, -3, "1", "1"}};
    for (const Case& c : cases) {
        panel->ChooseWorldOption(c.world);
        panel->ChooseStageOption(c.stage);
        panel->OnClickWorldButton();
        panel->OnCLickStageButton();
        EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::World), c.storedWorld);
        EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Stage), c.storedStage);
    }
}

TEST_F(DebugPanelTest, ClearingStartsANewPlayerAndForgetsThePreferences) {
    unlock();
    // Both values differ from what is expected after the clear, so the checks cannot pass on
    // untouched data.
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, 900);
    PrefsManager::SaveBool(ConstantsManager::IsGraphicsHigh, true);
    panel->OnClickClearPlayerDataButton();
    EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Gold), 0);
    EXPECT_FALSE(PrefsManager::LoadBool(ConstantsManager::IsGraphicsHigh, false));

    panel->OnClickSkipTutorialButton();
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::IsTutorial), "false");
}

TEST_F(DebugPanelTest, OneLivePanelSurvivesSceneLoads) {
    DebugComponent::Create();
    runtime->runFrames(1);
    EXPECT_EQ(DebugComponent::Instance(), panel);
    ASSERT_TRUE(TransitionManager::LoadTitle());
    finishTransition();
    EXPECT_EQ(DebugComponent::Instance(), panel);
}

TEST_F(DebugPanelTest, ThePanelDrawsWithImGui) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // A null name stops ImGui from reading or writing its settings file.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280, 720);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // With no renderer backend here, this call builds the font atlas, which ImGui needs before the
    // first NewFrame.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // The closed panel, the password group, the debug group (an auto-sized window shows from
    // its second frame on).
    for (int frame = 0; frame < 4; ++frame) {
        ImGui::NewFrame();
        panel->Draw();
        ImGui::Render();
        if (frame > 0) {
            EXPECT_GT(ImGui::GetDrawData()->CmdListsCount, 0) << frame;
        }
        // State changes follow the frame's drawing, so frames 0 and 1 draw the closed panel, frame
        // 2 the password group and frame 3 the debug group.
        if (frame == 1) panel->OnClickDebugButton();
        if (frame == 2) {
            panel->SetPasswordText(ConstantsManager::DebugPassword);
            panel->OnClickPasswordButton();
        }
    }
    EXPECT_TRUE(panel->IsShowDebug());
    ImGui::DestroyContext();
}

}  // namespace
