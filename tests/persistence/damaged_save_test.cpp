/*
 * Checks what happens to a player's progress when the save on disk cannot be used, whether its
 * bytes are broken or its values make no sense to the game. Each case prepares a save and a backup
 * in a sandbox folder, then starts the game through StartTheGame or runs a save command first. The
 * load must fall back to the backup, or to a new game when that is unusable too, set a damaged
 * save aside and leave a notice for the player. The save commands may only report the damage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "game/persistence/nrbf/reader.h"
#include "game/persistence/nrbf/save_file_codec.h"
#include "game/persistence/nrbf/writer.h"
#include "game/persistence/save_commands.h"
#include "persistence/player_data_test_support.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<EnumPlayerDetails, std::string>>;

// Encodes the pairs as given, in order and with duplicates kept, without going through the game's
// own setters. That is how values the game would not accept get into an otherwise readable file.
std::string SaveBytes(const Entries& entries) {
    auto model = std::make_shared<PlayerDataModel>();
    for (const auto& [key, value] : entries) model->PlayerDataDetails.push_back({key, value});
    nrbf::SaveFileData data;
    data.Set(0, model);
    return nrbf::EncodeSaveFile(data);
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream is a temporary that closes at the end of the statement,
// so the bytes are written out before the caller goes on.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every file under the folder with its bytes: what a command that only looks must leave as it is.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders are entered too, so that a newly made empty folder changes the snapshot.
        files[entry.path().string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<folder>";
    }
    return files;
}

// Looks only at the top level of the folder, unlike Snapshot.
std::vector<fs::path> SetAsideFiles(const fs::path& root) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
    }
    return found;
}

// The game's start in a new process: nothing remembered, the save read from disk.
void StartTheGame() {
    // Both managers keep static state, so both are reset before Init; otherwise values from before
    // could stand in for what is on disk.
    SaveLoadDataManager::ResetForTests();
    PlayerDataManager::ResetForTests();
    PlayerDataManager::Init();
}

class DamagedSaveTest : public ::testing::Test {
protected:
    void SetUp() override { DatabaseQueryManager::SetForTests(SampleArmoryTables()); }
    // Also ends the capture when a failed ASSERT leaves a test before its own StopCapturingLog.
    void TearDown() override { StopCapturingLog(); }
};

TEST_F(DamagedSaveTest, ShowAndExportOnlyReportADamagedSaveAndTheNextStartRestoresTheBackup) {
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(24);
    std::string noise(300, '\0');
    for (char& byte : noise) byte = static_cast<char>(random() & 0xFF);
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
    };
    const std::vector<Damage> damages = {
        {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"zero-length", [](const std::string&) { return std::string(); }},
        {"random bytes", [&](const std::string&) { return noise; }},
    };
    const std::vector<std::string> commands = {"show", "export"};
    for (const auto& damage : damages) {
        // Three kinds of damage with two commands make six runs, each in a fresh sandbox because
        // the start at the end changes the files.
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(damage.name) + " save, save " + command);
            PlayerDataSandbox sandbox;
            PlayerDataManager::CreateNewPlayerData();
            PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "1234");
            // This second write is needed: it moves the save with the gold into the backup before
            // the main save is damaged.
            PlayerDataManager::SetValue(EnumPlayerDetails::PlayerName, "Quill");  // the backup holds the gold
            const fs::path save = SaveLoadDataManager::SavePath();
            WriteFile(save, damage.apply(ReadFile(save)));
            // Taken after the damage is done, so any difference later comes from the command
            // alone.
            const auto before = Snapshot(sandbox.root());

            std::ostringstream out, err;
            // Lies inside the sandbox, so even a partly written export would show up in the
            // snapshot.
            const fs::path exported = sandbox.root() / "copy.json";
            // Forgets the values set above, so the command has to read the damaged file.
            SaveLoadDataManager::ResetForTests();
            PlayerDataManager::ResetForTests();
            const int status = command == "show" ? RunSaveShow(out, err) : RunSaveExport(exported.string(), out, err);

            EXPECT_NE(status, 0);
            EXPECT_NE(err.str().find("is damaged"), std::string::npos) << err.str();
            EXPECT_NE(err.str().find("previous save"), std::string::npos) << err.str();
            EXPECT_EQ(Snapshot(sandbox.root()), before) << "nothing is moved, renamed or written";
            // The command must not raise the notice, which belongs to the load that really
            // restores the backup.
            EXPECT_FALSE(SaveLoadDataManager::TakeRecoveryNotice());

            StartTheGame();
            EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "1234");
            EXPECT_EQ(SetAsideFiles(sandbox.root()).size(), 1u) << "the game's own load set the damaged file aside";
            auto notice = SaveLoadDataManager::TakeRecoveryNotice();
            ASSERT_TRUE(notice);
            EXPECT_NE(notice->find("last good save"), std::string::npos) << *notice;
        }
    }
}

TEST_F(DamagedSaveTest, ASaveWithValuesTheGameCannotUseIsSetAsideAndTheBackupLoaded) {
    const Entries good = {{EnumPlayerDetails::Gold, "1234"}, {EnumPlayerDetails::World, "2"}};
    const std::string goodBytes = SaveBytes(good);
    // Decodes the good save, renames one member of the dictionary held as the root's first value,
    // and encodes it again. The change is made on a copy of the layout, which then replaces the
    // dictionary's own.
    auto renamed = [&](const std::string& member, const std::string& name) {
        nrbf::Value root = nrbf::ReadDocument(goodBytes);
        nrbf::ClassObject& dictionary = *root.object()->values[0].object();
        auto layout = std::make_shared<nrbf::ClassLayout>(*dictionary.layout);
        layout->members.at(*layout->Find(member)).name = name;
        dictionary.layout = layout;
        return nrbf::WriteDocument(root);
    };
    struct Case {
        const char* name;
        std::string save;
        const char* reason;  // in the log line
    };
    // These files can all be written by the encoder; what fails is a value, a repeated key or a
    // member name. Each reason is text that must appear in the error log, so a save refused on
    // other grounds fails the case.
    const std::vector<Case> cases = {
        {"gold \"abc\"", SaveBytes({{EnumPlayerDetails::Gold, "abc"}}), "Gold"},
        {"a stars list that is not JSON", SaveBytes({{EnumPlayerDetails::StageStar, "{\"StageStarModels\":["}}),
         "not valid JSON"},
        {"a weapon list that is not its JSON", SaveBytes({{EnumPlayerDetails::ArmoryWeapon, "[1,2]"}}),
         "not a JSON object"},
        {"a stars list nested 100 000 deep",
         SaveBytes({{EnumPlayerDetails::StageStar, std::string(100000, '[') + std::string(100000, ']')}}),
         "nested deeper than"},
        {"a key twice", SaveBytes({{EnumPlayerDetails::Gold, "5"}, {EnumPlayerDetails::Gold, "7"}}), "twice"},
        {"the dictionary's pairs renamed", renamed("KeyValuePairs", "KeyValuePairz"), "no KeyValuePairs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataSandbox sandbox;
        LoggedLines log;
        CaptureLog(log);
        // Both files are written directly, so the backup is known to be good whatever the save
        // holds.
        WriteFile(SaveLoadDataManager::BackupPath(), goodBytes);
        WriteFile(SaveLoadDataManager::SavePath(), c.save);

        StartTheGame();

        EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "1234") << "the backup's progress";
        EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::World), "2");
        const auto aside = SetAsideFiles(sandbox.root());
        // Must stop here on a mismatch, since the first entry is read next.
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE, so a failure does not print the contents; the nested case
        // alone holds 200,000 brackets.
        EXPECT_TRUE(ReadFile(aside[0]) == c.save) << "the damaged save is kept as it was";
        EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Error, "is damaged"));
        EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Error, c.reason));
        auto notice = SaveLoadDataManager::TakeRecoveryNotice();
        ASSERT_TRUE(notice) << "the player is told";
        EXPECT_NE(notice->find("last good save"), std::string::npos) << *notice;
        // Read from the backup's path itself, as the loaded values alone would not show whether
        // the damaged save had replaced it. Gold is the first pair in the good entries, hence
        // index 0.
        auto backup = SaveLoadDataManager::ReadObject(EnumSaveLoadData::GameData, {}, SaveLoadDataManager::BackupPath());
        ASSERT_TRUE(backup);
        EXPECT_EQ(backup->PlayerDataDetails.at(0).Value, "1234") << "nothing damaged became the backup";
        StopCapturingLog();
    }
}

TEST_F(DamagedSaveTest, ABackupWithValuesTheGameCannotUseIsNotLoadedEither) {
    PlayerDataSandbox sandbox;
    // Save and backup are both readable files with one unusable value each, so the backup has to
    // pass the same checks as the save.
    WriteFile(SaveLoadDataManager::BackupPath(), SaveBytes({{EnumPlayerDetails::Gold, "lots"}}));
    WriteFile(SaveLoadDataManager::SavePath(), SaveBytes({{EnumPlayerDetails::IsTutorial, "maybe"}}));

    StartTheGame();

    // Neither bad value may come through: gold starts at 0, and the notice speaks of a new game
    // rather than the last good save.
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "0") << "a new game";
    auto notice = SaveLoadDataManager::TakeRecoveryNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("new game"), std::string::npos) << *notice;
}

TEST_F(DamagedSaveTest, AMissingSaveWithAGoodBackupLoadsTheBackup) {
    // As an earlier version's save show left it: the damaged save moved away, the backup kept.
    PlayerDataSandbox sandbox;
    const std::string goodBytes = SaveBytes({{EnumPlayerDetails::Gold, "1234"}});
    WriteFile(SaveLoadDataManager::BackupPath(), goodBytes);

    StartTheGame();
    // Writes a save after the recovery, the step at which the backup could be replaced by
    // something without the gold.
    PlayerDataManager::SetValue(EnumPlayerDetails::PlayerName, "Quill");

    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "1234");
    auto notice = SaveLoadDataManager::TakeRecoveryNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("last good save"), std::string::npos) << *notice;
    auto backup = SaveLoadDataManager::ReadObject(EnumSaveLoadData::GameData, {}, SaveLoadDataManager::BackupPath());
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->PlayerDataDetails.at(0).Value, "1234") << "the later writes keep the progress in the backup";
}

}  // namespace
