// Content that would break a stage, through the real executable: check-content names it, and a
// stage start refuses it at once with a failure status instead of hanging, crashing on the
// physics or playing on wrong rules.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/asset_mirror.h"
#include "tests/support/temp_folder.h"

namespace {

// The status stays -1 when the game could not be started, a value that matches neither the 0 nor
// the 1 the tests expect.
struct GameRun {
    int status = -1;
    std::string output;  // standard output and errors together
};

// The command goes through a shell, so callers must put single quotes round the paths in
// `arguments`. Errors are merged into standard output because the tests look for messages without
// caring which stream carried them.
GameRun runGame(const std::string& arguments) {
    GameRun run;
    FILE* out = ::popen((std::string("'") + QUILLFIRE_GAME_EXE + "' " + arguments + " 2>&1").c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    while (::fgets(buffer, sizeof buffer, out)) run.output += buffer;
    const int raw = ::pclose(out);
    // A death by signal becomes 128 plus its number, as shells report it: a segmentation fault
    // (11) gives 139. A crash therefore cannot pass for a refusal, which is status 1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return run;
}

// Invalid JSON throws here, which fails the test.
nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}
// The temporary stream is flushed and closed at the end of the statement, so the game started
// afterwards reads a complete file.
void writeJson(const std::filesystem::path& file, const nlohmann::json& value) { std::ofstream(file) << value.dump(1); }

// Runs one or several statements separated by semicolons. The ASSERT macros need a void function
// and leave just this helper: the caller goes on, with the failure recorded.
void runSql(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the database is closed before the
    // result is asserted, so a failed statement leaves no open handle.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << message;
}

// The first Tiled object of the class in the map's layers.
nlohmann::json& firstObject(nlohmann::json& map, const std::string& cls) {
    // The result is a reference into `map`, so an edit through it changes the document that the
    // caller then writes back.
    for (auto& layer : map["layers"]) {
        // Tile layers have no "objects" list.
        if (!layer.contains("objects")) continue;
        for (auto& object : layer["objects"]) {
            // Tiled stores an object's class under "type" or "class" depending on its version, so
            // either key counts.
            if (object.value("type", "") == cls || object.value("class", "") == cls) return object;
        }
    }
    // Throwing fails the test at once instead of running the game on a map that was not broken.
    throw std::runtime_error("no " + cls + " object");
}

// One way to break the assets and the text each command must print for it. The two texts are
// separate because the report and the log may word the same fault differently.
struct BadContent {
    const char* name;
    std::function<void(AssetMirror&)> breakIt;
    const char* checkSays;  // in check-content's report
    const char* startSays;  // in the log of the refused start
};

const std::vector<BadContent>& badContent() {
    static const std::vector<BadContent> cases = {
        {"marker at 1e308",
         [](AssetMirror& a) {
             const auto map = a.own("stages/w1s1.tmj");
             auto j = readJson(map);
             // 1e308 is valid JSON and a finite double, but far above the largest float (about
             // 3.4e38), so parsing alone does not reject it.
             firstObject(j, "Start")["x"] = 1e308;
             writeJson(map, j);
         },
         "\"x\" is 1e+308, out of range", "\"x\" is 1e+308, out of range"},
        {"moveSpeed 1e308",
         [](AssetMirror& a) {
             const auto file = a.own("templates/Player/Soldier.json");
             auto j = readJson(file);
             for (auto& component : j["components"]) {
                 if (component["type"] == "PlayerComponent") component["moveSpeed"] = 1e308;
             }
             writeJson(file, j);
         },
         "field 'moveSpeed': number 1e+308 is out of range", "field 'moveSpeed': number 1e+308 is out of range"},
        {"self-including template",
         [](AssetMirror& a) {
             const auto file = a.own("templates/Coin.json");
             auto j = readJson(file);
             // Coin becomes its own child, so expanding the template would have no end.
             j["children"].push_back({{"template", "Coin"}});
             writeJson(file, j);
         },
         "template cycle: Coin -> Coin", "template cycle: Coin -> Coin"},
        {"missing map", [](AssetMirror& a) { a.remove("stages/w1s1.tmj"); }, "Stage 1-1: no stage template 'Stages/W1S1'",
         "Stage 1-1: no stage template 'Stages/W1S1'"},
        {"empty map", [](AssetMirror& a) { std::ofstream(a.own("stages/w1s1.tmj"), std::ios::trunc); },
         "stages/w1s1.tmj: not valid JSON", "stages/w1s1.tmj: not valid JSON"},
        {"gravity as text",
         [](AssetMirror& a) {
             const auto file = a.own("scenes/GameScene.json");
             auto j = readJson(file);
             // The file stays valid JSON; what is wrong is the type of the field.
             j["physics"]["gravity"] = "down";
             writeJson(file, j);
         },
         "scenes/GameScene.json: physics field 'gravity'", "physics field 'gravity'"},
        {"no registry record",
         [](AssetMirror& a) {
             const auto file = a.own("registry.json");
             auto j = readJson(file);
             auto& stages = j["worldStageResources"];
             for (auto it = stages.begin(); it != stages.end(); ++it) {
                 if ((*it)["World"] == 1 && (*it)["Stage"] == 1) {
                     // Erasing invalidates the iterator, so the loop must stop right after it. The
                     // map file stays in place, which sets this case apart from "missing map".
                     stages.erase(it);
                     break;
                 }
             }
             writeJson(file, j);
         },
         "no stage record for world 1 stage 1", "Stage 1-1: the registry has no stage template for it"},
        {"negative reward",
         [](AssetMirror& a) {
             runSql(a.own("QuillfireDB.db"), "UPDATE WorldLevelReward SET GoldPerStar = -1000000 WHERE WorldLevel = 11;");
         },
         "row WorldLevel 11: GoldPerStar is -1000000", "Start-up stopped: Balance database table WorldLevelReward"},
        {"recursive view",
         [](AssetMirror& a) {
             // SQLite keeps tables and views under one set of names, so the table must go first.
             // The view offers columns to select from, but its recursion has no end condition:
             // creating it is quick, while reading all its rows would never finish. The expected
             // message is about the view itself, not its rows.
             runSql(a.own("QuillfireDB.db"),
                    "DROP TABLE Powerup; CREATE VIEW Powerup AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                    "FROM n) SELECT i AS Id, 'x' AS Name, 'y' AS Description, 0 AS Type, 1 AS Value, 1 AS Cost FROM n;");
         },
         "Table Powerup is a view, not a table", "Start-up stopped: Table Powerup is a view"},
    };
    return cases;
}

// The baseline for the cases below: unbroken assets must give status 0 and "Content OK", so a
// check that failed on everything would be noticed here.
TEST(BadContent, TheShippedContentChecksOut) {
    const GameRun check = runGame("--assets-dir '" + std::string(QUILLFIRE_TEST_ASSETS_DIR) + "' check-content");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("Content OK"), std::string::npos) << check.output;
}

TEST(BadContent, IsReportedByCheckContentAndRefusedAtTheStageStart) {
    for (const auto& c : badContent()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own mirror and save folder, so one breakage cannot carry over into
        // the next case.
        AssetMirror assets("quillfire_badcontent");
        c.breakIt(assets);
        TempFolder save("quillfire_badcontent_save");
        std::filesystem::create_directories(save.path() / "data");
        std::filesystem::create_directories(save.path() / "config");
        const std::string folders = "--assets-dir '" + assets.path().string() + "' --data-dir '" +
                                    (save.path() / "data").string() + "' --config-dir '" +
                                    (save.path() / "config").string() + "'";

        const GameRun check = runGame(folders + " check-content");
        EXPECT_EQ(check.status, 1) << check.output;
        EXPECT_NE(check.output.find(c.checkSays), std::string::npos) << check.output;
        EXPECT_EQ(check.output.find("Content OK"), std::string::npos);

        // Unrefused, the start would play its 600 frames; refused, it ends in its first second.
        const GameRun start = runGame(folders + " --headless --world 1 --stage 1 --frames 600 --summary");
        EXPECT_EQ(start.status, 1) << start.output;
        EXPECT_NE(start.output.find(c.startSays), std::string::npos) << start.output;
        // The summary is taken from the last `{"scene"` to the end of the output. It has to be the
        // last thing printed, since the parser accepts nothing but whitespace after the object.
        const auto lastLine = start.output.substr(start.output.rfind("{\"scene\""));
        // A summary without "frames" counts as 600 and fails the limit.
        EXPECT_LT(nlohmann::json::parse(lastLine).value("frames", 600), 60) << lastLine;
    }
}

}  // namespace
