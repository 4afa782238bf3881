// A stage that cannot be loaded keeps the player in the menu they came from, tells them in an
// OK dialog and runs the load-failed steps, instead of leaving them in an empty stage.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_resource_component.h"
#include "game/app/popup_ok_component.h"
#include "game/stage/stage_host_component.h"
#include "scene_flow_fixture.h"

namespace {

class FailedStageLoadTest : public SceneFlowTest {
public:
    void SetUp() override {
        SceneFlowTest::SetUp();
        // Steps stay registered for the process: this one keeps what it saw alive itself.
        TransitionManager::AddLoadFailedStep([seen = failures](const std::string& scene, const std::string& reason) {
            // An entry reads "scene: reason", which is why the test looks for "GameScene: " at its
            // start and for the reason anywhere in it.
            seen->push_back(scene + ": " + reason);
        });
    }

    // The game scene as a stand-in that hosts the stage of the current world and stage.
    void writeHostingGameScene(const std::string& physics = "") {
        // The physics text is pasted in front of the "entities" key, so it has to be empty or a
        // complete member with its trailing comma, or the scene is no longer valid JSON.
        writeScene(ConstantsManager::GameScene, "{ " + physics + R"( "entities": [
            { "template": "UI/LoadingOverlay", "name": "Loading Overlay" },
            { "template": "UI/PopUps", "name": "Pop Ups" },
            { "name": "Stage", "components": [ { "type": "StageHostComponent" } ] } ] })");
    }
    // Changes the records of the live registry, so a registry must be registered by then. Nothing
    // happens when no record matches the world and stage.
    static void pointStageAt(int world, int stage, const std::string& stageTemplate) {
        for (auto& record : GameResourceComponent::Instance()->worldStageResources) {
            if (record.World == world && record.Stage == stage) record.StageTemplate = {stageTemplate};
        }
    }
    void writeGameScene(const std::string& text) { writeScene(ConstantsManager::GameScene, text); }
    // Gives the text of the first visible OK dialog, or an empty string when there is no popup
    // component, its panel is hidden or no such dialog is showing.
    std::string dialogText() const {
        PopUpComponent* popUps = PopUpComponent::Instance();
        if (!popUps || !popUps->Panel()->activeInHierarchy()) return "";
        for (const auto& child : popUps->Holder()->children()) {
            if (!child->activeInHierarchy()) continue;
            if (auto* ok = child->getComponent<PopUpOkComponent>()) return ok->Content();
        }
        return "";
    }

    // Each fixture object has its own list, so a step left over from an earlier fixture writes to
    // that one's list and cannot disturb the count here.
    std::shared_ptr<std::vector<std::string>> failures = std::make_shared<std::vector<std::string>>();
};

TEST_F(FailedStageLoadTest, TheMenuStaysWithADialogAndTheFailureIsReported) {
    struct Case {
        const char* name;
        // Runs after the menu is in and before the load is requested, so the damage meets only the
        // load under test.
        std::function<void(FailedStageLoadTest&)> breakIt;
        int world, stage;
        // A fragment to be found in the reported reason, not the whole text.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no registry record", [](FailedStageLoadTest& t) { t.writeHostingGameScene(); }, 1, 9,
         "Stage 1-9: the registry has no stage template for it"},
        {"missing stage template",
         [](FailedStageLoadTest& t) {
             t.writeHostingGameScene();
             pointStageAt(1, 2, "Stages/W1S9");
         },
         1, 2, "Stage 1-2: no stage template 'Stages/W1S9'"},
        {"stage template that does not build",
         [](FailedStageLoadTest& t) {
             t.writeHostingGameScene();
             // The definition itself can be registered, but its component type is unknown, so the
             // template is found and fails while being built. That is a different path from the
             // missing template above.
             engine::TemplateLibrary::registerDefinition("Stages/Broken", {{"components", {{{"type", "NoSuchPart"}}}}});
             pointStageAt(1, 3, "Stages/Broken");
         },
         1, 3, "Stage 1-3 (Stages/Broken)"},
        {"gravity as text", [](FailedStageLoadTest& t) { t.writeHostingGameScene(R"("physics": { "gravity": "down" },)"); },
         1, 1, "physics field 'gravity'"},
        {"scene file cut short",
         [](FailedStageLoadTest& t) { t.writeGameScene(R"({ "entities": [ { "name": )"); }, 1, 1,
         "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startIn(ConstantsManager::MenuScene);
        // Removes the dialog of the previous case. Otherwise its text, which is the same for all
        // cases, could satisfy the check below.
        PopUpManager::ClearPopUp();
        failures->clear();
        GameManager::SetEnumGameState(EnumGameState::MainMenu);
        c.breakIt(*this);
        GameManager::SetCurrentWorld(c.world);
        GameManager::SetCurrentStage(c.stage);

        // The request is accepted even though the stage cannot load. The failure comes up only
        // while the transition runs.
        ASSERT_TRUE(TransitionManager::LoadWorldStage());
        EXPECT_LT(finishTransition(), 30) << "the transition never ended";

        EXPECT_EQ(currentScene(), ConstantsManager::MenuScene);
        // The marker entity shows that the menu's contents are still there, not just that the
        // scene name is unchanged.
        EXPECT_NE(runtime->find("MenuScene Marker"), nullptr);
        EXPECT_TRUE(shownOverlays().empty());
        EXPECT_EQ(GameManager::GetEnumGameState(), EnumGameState::MainMenu) << "the menu keeps its state";
        EXPECT_EQ(dialogText(), "The stage could not be loaded. The game's files may be damaged.");
        ASSERT_EQ(failures->size(), 1u);
        const std::string& failure = failures->front();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(failure.rfind("GameScene: ", 0), 0u) << failure;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
        EXPECT_TRUE(logged(errors, "staying in MenuScene"));
    }

    // A stage that builds still loads afterwards.
    writeHostingGameScene();
    // The last cases left a broken scene file, so the scene is written again first. Stage 1-1 is
    // used because the cases repointed only 1-2 and 1-3, and those registry edits may still be in
    // place.
    GameManager::SetCurrentWorld(1);
    GameManager::SetCurrentStage(1);
    ASSERT_TRUE(TransitionManager::LoadWorldStage());
    finishTransition();
    EXPECT_EQ(currentScene(), ConstantsManager::GameScene);
    engine::Entity* host = runtime->find("Stage");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->getComponent<StageHostComponent>()->Stage(), nullptr);
    // The stage is an instance of its template, which shows in the "(Clone)" added to the
    // template's name.
    EXPECT_EQ(host->getComponent<StageHostComponent>()->Stage()->name(), "Stages/W1S1(Clone)");
}

}  // namespace
