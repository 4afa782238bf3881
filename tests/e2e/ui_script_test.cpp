// The game driven from a script, and the tutorial played by the autopilot, through the
// executable on fresh saves: how a run ends, what its summary says and what the save keeps.
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/game_process.h"

namespace {

class UiScriptTest : public GameProcessTest {
protected:
    // The script written beside the saves, and the game run with it.
    Run play(const std::string& script, const std::string& saveName, const std::string& more = "") {
        const std::filesystem::path file = root() / (saveName + ".script");
        std::ofstream(file) << script;
        return game("--ui-script '" + file.string() + "' --summary " + more, saveName);
    }
    // The save as "save show" prints it.
    nlohmann::json saved(const std::string& saveName) {
        const Run shown = game("save show", saveName);
        EXPECT_EQ(shown.status, 0);
        try {
            return nlohmann::json::parse(shown.output);
        } catch (const std::exception&) {
            ADD_FAILURE() << "no save to show: " << shown.output;
            return nlohmann::json::object();
        }
    }
    static int exitStatus(const Run& run) { return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1; }

    static constexpr const char* FirstLaunch =
        "wait-scene TitleScene\n"
        "click \"Title/Terms/AgreeButton\"\n"
        "click \"Title/Graphics/LowButton\"\n";
};

// The tutorial as the autopilot plays it: won, the gold and totals credited, and the player
// still in the tutorial (no stars, nothing unlocked) until a stage is chosen on the map.
TEST_F(UiScriptTest, TheAutopilotWinsTheTutorialAndTheTutorialStaysPending) {
    const Run run = game("--autoplay --scene TutorialScene --summary", "tutorial");
    ASSERT_EQ(run.status, 0) << run.lastLine;
    const nlohmann::json s = summary(run);
    EXPECT_EQ(s["scene"], "TutorialScene");
    EXPECT_EQ(s["result"], "success");
    EXPECT_EQ(s["stars"], 3) << "every star is earned in the tutorial";
    EXPECT_EQ(s["rescues"], 1);
    EXPECT_GE(s["kills"].get<int>(), 1) << "the dummy is shot";
    const int coins = s["coins"];
    EXPECT_EQ(s["goldAfter"].get<int>() - s["goldBefore"].get<int>(), coins + 3 * 10);

    const nlohmann::json save = saved("tutorial");
    EXPECT_EQ(save.value("IsTutorial", ""), "true");
    EXPECT_EQ(save.value("Gold", ""), std::to_string(s["goldAfter"].get<int>()));
    EXPECT_EQ(save.value("TotalEnemyKills", ""), std::to_string(s["kills"].get<int>()));
    EXPECT_EQ(save.value("TotalRescues", ""), "1");
    EXPECT_EQ(save.value("World", "1"), "1");
    EXPECT_EQ(save.value("Stage", "1"), "1") << "nothing unlocked";
    if (save.contains("StageStar")) {
        for (const auto& record : save["StageStar"]["StageStarModels"]) EXPECT_EQ(record.value("Stars", 0), 0) << "no stars";
    }
}

// A new player's way in: the title's first launch, the tap, the tutorial won by the autopilot,
// and the end screen's menu button.
TEST_F(UiScriptTest, FromTheTitleThroughTheTutorialToTheMenu) {
    const Run run = play(std::string(FirstLaunch) +
                             "click \"Title/TitleButton\"\n"
                             "wait-scene TutorialScene\n"
                             "wait-widget \"End Screen/MissionSuccess/MainMenuButton\" 6000\n"
                             "click \"End Screen/MissionSuccess/MainMenuButton\"\n"
                             "wait-scene MenuScene\n"
                             "wait 60\n",
                         "flow", "--autoplay");
    ASSERT_EQ(run.status, 0) << run.lastLine;
    const nlohmann::json s = summary(run);
    EXPECT_EQ(s["uiScript"]["result"], "done");
    EXPECT_EQ(s["scene"], "MenuScene");
    EXPECT_EQ(s["dialogs"], nlohmann::json::array());
    const int gold = s["goldAfter"];
    EXPECT_EQ(gold, s["coins"].get<int>() + 3 * 10);
    if (!s["gold"].is_null()) EXPECT_EQ(s["gold"], gold) << "the menu shows the gold won";
    EXPECT_EQ(saved("flow").value("IsTutorial", ""), "true") << "pending until a stage is chosen on the map";
}

// A new player's first evening: the tutorial, then stage 1-1 chosen on the map with one health
// power-up slotted in the briefing and won by the autopilot, and back in the menu the gold
// counted up to what the save holds, the stock one lower and the stage's stars kept.
TEST_F(UiScriptTest, FromTheTutorialThroughTheBriefingWithAPowerUpToAWonStageAndBackToTheMenu) {
    const Run run = play(std::string(FirstLaunch) +
                             "click \"Title/TitleButton\"\n"
                             "wait-scene TutorialScene\n"
                             "wait-widget \"End Screen/MissionSuccess/MainMenuButton\" 6000\n"
                             "click \"End Screen/MissionSuccess/MainMenuButton\"\n"
                             "wait-scene MenuScene\n"
                             "wait 40\n"
                             "click \"Canvas/Map/Worlds/World1/Stage1\"\n"
                             "wait-widget \"Canvas/Briefing/Panel/Window/Slots/Slot1\"\n"
                             "click \"Canvas/Briefing/Panel/Window/Slots/Slot1\"\n"
                             "wait-widget \"Canvas/Briefing/Panel/Picker/Panel/HealthButton\"\n"
                             "click \"Canvas/Briefing/Panel/Picker/Panel/HealthButton\"\n"
                             "wait 5\n"
                             "click \"Canvas/Briefing/Panel/Window/StartButton\"\n"
                             "wait-scene GameScene\n"
                             "wait-widget \"End Screen/MissionSuccess/MainMenuButton\" 12000\n"
                             "click \"End Screen/MissionSuccess/MainMenuButton\"\n"
                             "wait-scene MenuScene\n"
                             "wait 60\n",
                         "evening", "--autoplay");
    ASSERT_EQ(run.status, 0) << run.lastLine;
    const nlohmann::json s = summary(run);
    EXPECT_EQ(s["uiScript"]["result"], "done");
    EXPECT_EQ(s["scene"], "MenuScene");
    EXPECT_EQ(s["result"], "success");
    EXPECT_EQ(s["stars"], 3);

    const nlohmann::json save = saved("evening");
    EXPECT_EQ(save.value("IsTutorial", ""), "false");
    EXPECT_EQ(save.value("PlusHealth", ""), "9") << "the slotted power-up is used once";
    EXPECT_EQ(save.value("Stage", ""), "2") << "stage 1-2 unlocked";
    EXPECT_EQ(s["gold"], std::stoi(save.value("Gold", "-1"))) << "the menu counted up to the saved gold";
    EXPECT_GT(s["gold"].get<int>(), s["goldBefore"].get<int>());
}

// The keyboard reaches the title's tap too: Tab moves the focus onto it, Return presses it.
TEST_F(UiScriptTest, TheKeyboardStartsTheGameFromTheTitle) {
    const Run run = play(std::string(FirstLaunch) +
                             "key Tab\n"
                             "key Return\n"
                             "wait-scene TutorialScene 300\n",
                         "keyboard");
    ASSERT_EQ(run.status, 0) << run.lastLine;
    EXPECT_EQ(summary(run)["scene"], "TutorialScene");
}

TEST_F(UiScriptTest, ALineThatCannotBeDoneEndsTheRunNamingIt) {
    struct Case {
        const char* name;
        std::string script;
        int line;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"wrong text", std::string(FirstLaunch) + "expect \"Title/TitleButton/Label\" \"PLAY\"\n", 4,
         "expected \"PLAY\" on \"Title/TitleButton/Label\", it reads \"TAP TO START\""},
        {"covered button", "wait-scene TitleScene\nwait 2\nclick \"Title/TitleButton\"\n", 3,
         "\"Title/TitleButton\" is covered by \"Title/Terms/Backdrop\""},
        {"no such widget", "wait-scene TitleScene\nclick \"Title/PlayButton\"\n", 2, "there is no widget \"Title/PlayButton\""},
        {"scene never comes", "wait-scene MenuScene 30\n", 1, "still waiting after 30 frames: the scene is \"TitleScene\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = play(c.script, std::string("failing-") + std::to_string(c.line));
        EXPECT_EQ(exitStatus(run), 2);
        const nlohmann::json s = summary(run);
        EXPECT_EQ(s["uiScript"]["result"], "failed");
        EXPECT_EQ(s["uiScript"]["line"], c.line);
        EXPECT_EQ(s["uiScript"]["message"], c.message);
    }
}

// Declining the terms ends the game there: the rest of the script is left undone.
TEST_F(UiScriptTest, DecliningTheTermsEndsTheGame) {
    const Run run = play("wait-scene TitleScene\nclick \"Title/Terms/DisagreeButton\"\nwait 600\n", "declined");
    EXPECT_EQ(exitStatus(run), 2);
    const nlohmann::json s = summary(run);
    EXPECT_EQ(s["uiScript"]["result"], "unfinished");
    EXPECT_EQ(s["uiScript"]["line"], 3);
    EXPECT_LT(s["frames"].get<int>(), 600);
    EXPECT_EQ(s["scene"], "TitleScene");
}

// A damaged save is set aside at start-up and the title says so once, in an OK dialog over
// everything else.
TEST_F(UiScriptTest, TheTitleTellsOfADamagedSaveOnce) {
    std::filesystem::create_directories(root() / "damaged");
    std::ofstream(root() / "damaged" / "dataQuillfire.dat", std::ios::binary) << "scribbles, not a save";
    const Run run = play("wait-scene TitleScene\n"
                         "click \"Pop Ups/Holder/PopUpOk/OkButton\"\n"
                         "click \"Title/Terms/AgreeButton\"\n"
                         "wait 5\n",
                         "damaged");
    ASSERT_EQ(run.status, 0) << run.lastLine;
    const nlohmann::json s = summary(run);
    ASSERT_EQ(s["dialogs"].size(), 1u) << s["dialogs"].dump();
    EXPECT_NE(s["dialogs"][0].get<std::string>().find("could not be read"), std::string::npos);
}

}  // namespace
