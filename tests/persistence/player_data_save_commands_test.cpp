/*
 * Runs the "save show", "save export" and "save import" commands through a CLI11 app and checks
 * their exit codes, output and effect on files. SetUp stores a small record and keeps its JSON in
 * saved_, the yardstick for exports and for saves that must not change. Run clears the managers'
 * state before parsing, so each command has to work from the file on disk. SavedJson then loads
 * the save back to show what the command really left there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <functional>
#include <iostream>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/persistence/save_commands.h"
#include "persistence/player_data_test_support.h"

namespace {

// A file that can't be opened reads as an empty text, so comparing the result with a non-empty
// text also shows that the file exists.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An existing file is emptied first, and the stream closes on return, so the text is complete on
// disk before the next command runs.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class SaveCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseQueryManager::SetForTests(SampleArmoryTables());
        PlayerDataManager::CreateNewPlayerData();
        PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "640");
        // Reading the star list adds it as an empty list, which gives the record a nested list for
        // the show and export tests.
        PlayerDataManager::GetValue(EnumPlayerDetails::StageStar);
        PlayerDataManager::SetValue(EnumPlayerDetails::PlayerName, "Quill");
        saved_ = PlayerDataManager::GetPlayerDataJson();
        // The record in memory is dropped once its JSON has been kept, leaving the save file as
        // the source for the commands.
        PlayerDataManager::ResetForTests();
    }

    // Runs the command line as a fresh start of the game's executable would.
    int Run(std::vector<std::string> args) {
        SaveLoadDataManager::ResetForTests();
        PlayerDataManager::ResetForTests();
        CLI::App app("quillfire");
        std::string gameDataDir;
        app.add_option("--data-dir", gameDataDir, "The game's own option");
        AddSaveCommands(app, out_, err_);
        // The program name goes in before the pointers are collected: argv points into the strings
        // of args, so that vector must not change afterwards.
        args.insert(args.begin(), "quillfire");
        std::vector<const char*> argv;
        for (const auto& arg : args) argv.push_back(arg.c_str());
        try {
            app.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::ParseError& error) {
            return app.exit(error, out_, err_);
        }
        return SaveCommandExitCode().value_or(-1);
    }

    // An empty text means that no record could be loaded, which can't be mistaken for a record
    // without entries, since that still has its PlayerDataDetails list.
    std::string SavedJson() {
        auto record = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
        return record ? PlayerDataManager::EncodePlayerDataJson(*record) : "";
    }

    PlayerDataSandbox sandbox_;
    std::ostringstream out_;
    std::ostringstream err_;
    std::string saved_;
};

TEST_F(SaveCommandsTest, ShowPrintsKeyNamesWithTheListsNested) {
    ASSERT_EQ(Run({"save", "show"}), 0) << err_.str();
    // The ordered parser keeps the keys as printed, so the comparison also covers their order.
    // Parsing all of out_ means that show may print nothing besides the JSON.
    auto shown = nlohmann::ordered_json::parse(out_.str());
    EXPECT_EQ(shown.dump(), R"({"Gold":"640","StageStar":{"StageStarModels":[]},"PlayerName":"Quill"})");
    EXPECT_EQ(SavedJson(), saved_) << "showing changed the save";
}

TEST_F(SaveCommandsTest, ExportWritesTheCloudForm) {
    const auto file = sandbox_.root() / "copy.json";
    ASSERT_EQ(Run({"save", "export", file.string()}), 0) << err_.str();
    EXPECT_EQ(ReadText(file), saved_);
}

TEST_F(SaveCommandsTest, ExportWritesOnlyRegularFiles) {
    namespace fs = std::filesystem;
    const fs::path dir = sandbox_.root() / "exports";
    fs::create_directories(dir);
    const fs::path elsewhere = dir / "elsewhere.txt";
    WriteText(elsewhere, "keep me");
    struct Case {
        const char* target;
        std::function<bool(const fs::path&)> make;  // false: this machine cannot make it
        bool written;
    };
    // Each row prepares the target path in its own way and says whether the export may write
    // there. Two rows link to elsewhere.txt, which must still read "keep me" after every row. The
    // last row leaves the target free and puts the link at the same name with ".tmp" added, which
    // must stop the export too.
    const std::vector<Case> cases = {
        {"a new file", [](const fs::path&) { return true; }, true},
        {"a regular file", [](const fs::path& p) { WriteText(p, "old"); return true; }, true},
        {"a link to a file", [&](const fs::path& p) { fs::create_symlink(elsewhere, p); return true; }, false},
        {"a dangling link", [&](const fs::path& p) { fs::create_symlink(dir / "nowhere", p); return true; }, false},
        {"a pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, false},
        {"a device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; }, false},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); }, false},
        {"a new file whose temporary name is a link",
         [&](const fs::path& p) {
             fs::create_symlink(elsewhere, p.string() + ".tmp");
             return true;
         },
         false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The index goes up for skipped rows as well, so each row gets a path that no earlier row
        // has touched.
        const fs::path target = dir / ("copy" + std::to_string(++index) + ".json");
        // Making a device node usually needs special rights; without them that row is reported and
        // skipped, so the test can pass for an ordinary user.
        if (!c.make(target)) {
            std::cout << "[ ROW SKIPPED ] cannot make " << c.target << " here (needs more rights)\n";
            continue;
        }
        // symlink_status looks at the link itself and not at what it points to, so a link replaced
        // by a regular file would be noticed. For a path that doesn't exist it gives not_found,
        // which the ".tmp" row expects to find again afterwards.
        const auto typeBefore = fs::symlink_status(target).type();
        err_.str("");
        const int status = Run({"save", "export", target.string()});
        if (c.written) {
            EXPECT_EQ(status, 0) << err_.str();
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
            EXPECT_EQ(ReadText(target), saved_);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_NE(err_.str().find("Cannot write"), std::string::npos) << err_.str();
            EXPECT_EQ(fs::symlink_status(target).type(), typeBefore) << "left as it was";
        }
        EXPECT_EQ(ReadText(elsewhere), "keep me") << "nothing is written through a link";
    }
}

TEST_F(SaveCommandsTest, AnExportedFileImportsBackUnchanged) {
    const auto file = sandbox_.root() / "copy.json";
    ASSERT_EQ(Run({"save", "export", file.string()}), 0) << err_.str();
    // The save is emptied between the two commands; otherwise an import that did nothing would
    // pass, because the old record would still be there.
    PlayerDataManager::SetPlayerDataJson(R"({"PlayerDataDetails":[]})");
    ASSERT_EQ(SavedJson(), R"({"PlayerDataDetails":[]})");

    ASSERT_EQ(Run({"save", "import", file.string()}), 0) << err_.str();
    EXPECT_EQ(SavedJson(), saved_);
}

TEST_F(SaveCommandsTest, ABadImportSaysWhyAndChangesNothing) {
    struct Case {
        const char* why;
        std::string text;
        const char* message;
    };
    // The last column is a part of the message that points to the cause. "1e9" would be a number
    // in JSON, but as the text of a gold entry it is refused.
    const std::vector<Case> cases = {
        {"not JSON", "PlayerDataDetails", "not valid JSON"},
        {"gold that is no number", R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"1e9"}]})", "Gold"},
        {"key twice", R"({"PlayerDataDetails":[{"EnumPlayerDetails":5,"Value":"1"},{"EnumPlayerDetails":5,"Value":"2"}]})",
         "twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        err_.str("");
        const auto file = sandbox_.root() / "bad.json";
        WriteText(file, c.text);
        EXPECT_EQ(Run({"save", "import", file.string()}), 1);
        // Besides the cause, the message must tell the player that the save is unchanged, and the
        // last check of the loop holds it to that.
        EXPECT_NE(err_.str().find("unchanged"), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_EQ(SavedJson(), saved_);
    }
}

TEST_F(SaveCommandsTest, TheDataDirectoryOptionChoosesTheSave) {
    const auto other = sandbox_.root() / "other";
    std::filesystem::create_directories(other);

    // The folder exists but has no save, so show has to fail there; falling back to the record
    // made in SetUp would return 0.
    EXPECT_EQ(Run({"save", "show", "--data-dir", other.string()}), 1);
    EXPECT_NE(err_.str().find("No player data"), std::string::npos) << err_.str();

    const auto file = sandbox_.root() / "copy.json";
    WriteText(file, saved_);
    ASSERT_EQ(Run({"save", "import", file.string(), "--data-dir", other.string()}), 0) << err_.str();
    // The option's value is used as a plain prefix with no separator added: for a folder named
    // "other" the save is "otherQuillfire.dat", next to the folder and not inside it.
    EXPECT_TRUE(std::filesystem::exists(other.string() + "Quillfire.dat"));

    const auto third = sandbox_.root() / "third";
    std::filesystem::create_directories(third);
    ASSERT_EQ(Run({"--data-dir", third.string(), "save", "import", file.string()}), 0) << err_.str();
    EXPECT_TRUE(std::filesystem::exists(third.string() + "Quillfire.dat")) << "the option before the command counts too";
}

// Mistakes in the arguments end with a code chosen by CLI11 and failed commands with their own, so
// the test asks just for something other than 0 and for an untouched save.
TEST_F(SaveCommandsTest, MissingFilesAndArgumentsAreErrors) {
    EXPECT_NE(Run({"save", "import", (sandbox_.root() / "absent.json").string()}), 0);
    EXPECT_NE(Run({"save", "export"}), 0);
    EXPECT_NE(Run({"save"}), 0);
    EXPECT_NE(Run({"save", "export", (sandbox_.root() / "no-such-dir" / "copy.json").string()}), 0);
    EXPECT_EQ(SavedJson(), saved_);
}

TEST_F(SaveCommandsTest, WithoutASaveCommandTheGameStartsAsUsual) {
    // Run gives -1 when SaveCommandExitCode holds no value, which is how the caller can tell that
    // no save command was given.
    EXPECT_EQ(Run({}), -1);
}

}  // namespace
