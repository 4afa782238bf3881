// The whole campaign on one save, the way a new player goes through it: the title's first
// launch, the tutorial, then every stage in order, each chosen on the world map, started from its
// briefing, played by the autopilot and left through the end screen's menu button. At the end
// every stage holds the stars its run earned, the unlockables of every world are unlocked, and
// the save's totals are the sums of the runs.
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/game_process.h"

namespace {

using StageKey = std::pair<int, int>;  // world, stage

constexpr int Worlds = 3;
constexpr int StagesPerWorld = 5;
// The longest stage takes the autopilot about four minutes of game time.
constexpr int FramesPerStage = 24000;

class CampaignTest : public GameProcessTest {
protected:
    static constexpr const char* Save = "campaign";

    // The lines that play `stages` from the world map on, the map opening on each stage's world
    // as the furthest one unlocked.
    static std::string PlayFromTheMap(const std::vector<StageKey>& stages) {
        std::string script;
        for (const auto& [world, stage] : stages) {
            const std::string button =
                "\"Canvas/Map/Worlds/World" + std::to_string(world) + "/Stage" + std::to_string(stage) + "\"";
            script += "# stage " + std::to_string(world) + "-" + std::to_string(stage) + "\n";
            script += "wait-widget " + button + "\n";
            script += "click " + button + "\n";
            script += "wait-widget \"Canvas/Briefing/Panel/Window/StartButton\"\n";
            script += "click \"Canvas/Briefing/Panel/Window/StartButton\"\n";
            script += "wait-scene GameScene\n";
            script += "wait-widget \"End Screen/MissionSuccess/MainMenuButton\" " + std::to_string(FramesPerStage) + "\n";
            script += "click \"End Screen/MissionSuccess/MainMenuButton\"\n";
            script += "wait-scene MenuScene\n";
        }
        return script;
    }

    nlohmann::json Play(const std::string& script) {
        const std::filesystem::path file = root() / "campaign.script";
        std::ofstream(file) << script;
        const Run run = game("--ui-script '" + file.string() + "' --autoplay --summary", Save);
        EXPECT_EQ(run.status, 0) << run.lastLine;
        return summary(run);
    }

    nlohmann::json Saved() {
        const Run shown = game("save show", Save);
        EXPECT_EQ(shown.status, 0);
        return nlohmann::json::parse(shown.output);
    }
};

TEST_F(CampaignTest, FromAFreshSaveThroughTheTutorialAndEveryStageInOrder) {
    std::vector<StageKey> played;
    for (int world = 1; world <= Worlds; ++world)
        for (int stage = 1; stage <= StagesPerWorld; ++stage) played.push_back({world, stage});
    // One run of the game: the title (the terms and the graphics at the first launch), the
    // tutorial, every stage from the map, then a trip through the worlds on the map's arrows and
    // back to the last.
    const std::string script = "wait-scene TitleScene\n"
                               "click \"Title/Terms/AgreeButton\"\n"
                               "click \"Title/Graphics/LowButton\"\n"
                               "click \"Title/TitleButton\"\n"
                               "wait-scene TutorialScene\n"
                               "wait-widget \"End Screen/MissionSuccess/MainMenuButton\" 6000\n"
                               "click \"End Screen/MissionSuccess/MainMenuButton\"\n"
                               "wait-scene MenuScene\n" +
                               PlayFromTheMap(played) +
                               "wait 60\n"
                               "click \"Canvas/Map/PreviousButton\"\n"
                               "wait 60\n"
                               "click \"Canvas/Map/PreviousButton\"\n"
                               "wait-widget \"Canvas/Map/Worlds/World1/Stage5\"\n"
                               "click \"Canvas/Map/NextButton\"\n"
                               "wait 60\n"
                               "click \"Canvas/Map/NextButton\"\n"
                               "wait-widget \"Canvas/Map/ComingSoon\"\n"
                               "wait 60\n";
    const nlohmann::json last = Play(script);
    EXPECT_EQ(last["uiScript"]["result"], "done") << last["uiScript"].dump();
    EXPECT_EQ(last["dialogs"], nlohmann::json::array());
    const nlohmann::json& ends = last["stages"];

    // The tutorial, then each stage in order, each won.
    ASSERT_EQ(ends.size(), 1 + played.size());
    EXPECT_EQ(ends[0]["scene"], "TutorialScene");
    int kills = 0, rescues = 0, gold = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const nlohmann::json& end = ends[i];
        const std::string name = i == 0 ? "the tutorial"
                                        : "stage " + std::to_string(played[i - 1].first) + "-" +
                                              std::to_string(played[i - 1].second);
        SCOPED_TRACE(name);
        if (i > 0) {
            EXPECT_EQ(end["scene"], "GameScene");
            EXPECT_EQ(end["world"], played[i - 1].first);
            EXPECT_EQ(end["stage"], played[i - 1].second);
        }
        EXPECT_EQ(end["result"], "success") << end.dump();
        EXPECT_GE(end["stars"].get<int>(), 1);
        EXPECT_EQ(end["goldBefore"].get<int>(), gold) << "the gold of the run before is kept";
        kills += end["kills"].get<int>();
        rescues += end["rescues"].get<int>();
        gold = end["goldAfter"].get<int>();
    }

    const nlohmann::json save = Saved();
    EXPECT_EQ(save.value("IsTutorial", ""), "false");
    EXPECT_EQ(save.value("World", ""), "3");
    EXPECT_EQ(save.value("Stage", ""), "5") << "the last stage open, nothing beyond it";
    // Every stage holds the stars its run earned.
    for (std::size_t i = 0; i < played.size(); ++i) {
        const auto& [world, stage] = played[i];
        int stored = -1;
        for (const auto& record : save["StageStar"]["StageStarModels"])
            if (record["World"] == world && record["Stage"] == stage) stored = record["Stars"];
        EXPECT_EQ(stored, ends[i + 1]["stars"].get<int>()) << "stage " << world << "-" << stage;
    }
    // The unlockables of every world: all weapons and grenades.
    for (const auto& weapon : save["ArmoryWeapon"]["ArmoryWeaponModels"])
        EXPECT_TRUE(weapon["IsUnlocked"].get<bool>()) << "weapon " << weapon["EnumWeapon"];
    EXPECT_EQ(save["ArmoryWeapon"]["ArmoryWeaponModels"].size(), 4u);
    for (const auto& grenade : save["ArmoryGrenade"]["ArmoryGrenadeModels"])
        EXPECT_TRUE(grenade["IsUnlocked"].get<bool>()) << "grenade " << grenade["EnumGrenade"];
    EXPECT_EQ(save["ArmoryGrenade"]["ArmoryGrenadeModels"].size(), 3u);
    // The totals are the sums of the runs.
    EXPECT_EQ(save.value("TotalEnemyKills", ""), std::to_string(kills));
    EXPECT_EQ(save.value("CurrentEnemyKills", ""), std::to_string(kills));
    EXPECT_EQ(save.value("TotalRescues", ""), std::to_string(rescues));
    EXPECT_EQ(save.value("CurrentRescues", ""), std::to_string(rescues));
    EXPECT_EQ(save.value("Gold", ""), std::to_string(gold));
    EXPECT_EQ(last["gold"], gold) << "the menu shows the gold of the whole campaign";
}

}  // namespace
