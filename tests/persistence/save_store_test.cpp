/*
 * Drives the save store against real files in a temporary folder and then inspects what is left on
 * disk. SaveObject merges a record into the file that is there, writes the result to a ".tmp"
 * file, renames that over the save and keeps the previous save as a backup. LoadObject reads the
 * file afresh; if it can't be decoded, it is moved aside under a "damaged-" name and the backup is
 * used when that one is readable. The store's state is static, so the fixture resets it around
 * each test, and some tests reset it between cases too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "game/persistence/nrbf/limits.h"
#include "game/persistence/nrbf/save_file_codec.h"
#include "game/persistence/save_load_data_manager.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<PlayerDataModel> ModelOf(std::vector<std::pair<EnumPlayerDetails, std::string>> entries) {
    auto model = std::make_shared<PlayerDataModel>();
    for (auto& [key, value] : entries) model->PlayerDataDetails.push_back({key, value});
    return model;
}

// Pairs go in through Set, so a repeated key would replace the earlier record, and the version
// ends up as the number of pairs given.
std::string Encode(const std::vector<std::pair<int32_t, std::shared_ptr<PlayerDataModel>>>& pairs) {
    nrbf::SaveFileData data;
    for (const auto& [key, model] : pairs) data.Set(key, model);
    return nrbf::EncodeSaveFile(data);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes as they are, without skipping whitespace. A file that
    // can't be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes straight to the file behind the store's back, without a backup or rename. The stream
// closes on return, so the bytes are there for the next load.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find("Quillfire.dat.damaged-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order, so the paths are sorted to give the same result on
    // each run.
    std::sort(found.begin(), found.end());
    return found;
}

class SaveStore : public ::testing::Test {
protected:
    void SetUp() override {
        folder.emplace("quillfire_save");
        root = folder->path();
        // The paths are set before anything touches the store, so that its files land in the
        // temporary folder and not in a real data directory.
        engine::Paths::setPersistentDataPath((root / "files").string());
        engine::Paths::setConfigPath((root / "config").string());
        SaveLoadDataManager::ResetForTests();
        engine::Log::setSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }

    void TearDown() override {
        // The sink holds a pointer to this fixture, so it is removed before the fixture goes away.
        // The folder is deleted last, once the paths no longer point into it.
        engine::Log::setSink({});
        SaveLoadDataManager::ResetForTests();
        engine::Paths::reset();
        folder.reset();
    }

    fs::path SavePath() const { return SaveLoadDataManager::SavePath(); }

    // Optional, so that SetUp and TearDown decide when the folder is made and deleted.
    std::optional<TempFolder> folder;
    fs::path root;
    std::vector<std::string> logLines;
};

TEST_F(SaveStore, FirstStartHasNoFileAndTheFirstWriteCreatesIt) {
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_EQ(SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData), nullptr);
    EXPECT_FALSE(fs::exists(SavePath())) << "reading creates nothing";

    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, std::make_shared<PlayerDataModel>());
    ASSERT_TRUE(fs::exists(SavePath()));
    auto loaded = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->PlayerDataDetails.empty());
    EXPECT_FALSE(SaveLoadDataManager::TakeRecoveryNotice());
}

TEST_F(SaveStore, PathAppendsTheFileNameWithoutASeparator) {
    // The directory "files" and the name are simply joined, giving "filesQuillfire.dat" beside the
    // directory and not inside it. A trailing slash on the directory makes no difference. Changing
    // this rule would leave existing saves unfound.
    EXPECT_EQ(SaveLoadDataManager::SavePath(), (root / "filesQuillfire.dat").string());
    engine::Paths::setPersistentDataPath((root / "files").string() + "/");
    EXPECT_EQ(SaveLoadDataManager::SavePath(), (root / "filesQuillfire.dat").string());

    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "1"}}));
    EXPECT_TRUE(fs::exists(root / "filesQuillfire.dat"));
    EXPECT_FALSE(fs::exists(root / "files" / "Quillfire.dat"));
    EXPECT_EQ(fs::path(SaveLoadDataManager::BackupPath()).parent_path(), root);
}

TEST_F(SaveStore, FileWithoutGameDataLoadsNothing) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"an empty dictionary", nrbf::EncodeSaveFile(nrbf::SaveFileData{})},
        {"only another key", Encode({{1, ModelOf({{EnumPlayerDetails::Gold, "9"}})}})},
    };
    for (const auto& c : cases) {
        SaveLoadDataManager::ResetForTests();
        WriteFile(SavePath(), c.bytes);
        EXPECT_EQ(SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData), nullptr) << c.name;
        EXPECT_TRUE(fs::exists(SavePath())) << c.name << ": a readable file is left in place";
        EXPECT_FALSE(SaveLoadDataManager::TakeRecoveryNotice()) << c.name;
    }
    // This reads the file left by the last case, so the case with key 1 has to stay last.
    auto other = SaveLoadDataManager::LoadObject(static_cast<EnumSaveLoadData>(1));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->PlayerDataDetails.at(0).Value, "9");
}

TEST_F(SaveStore, TwoWritesLeaveOnePairAndTheFirstAsBackup) {
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "10"}}));
    // These bytes are what the second write must leave as the backup, byte for byte.
    std::string first = ReadFile(SavePath());
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "20"}}));

    nrbf::SaveFileData data = nrbf::DecodeSaveFile(ReadFile(SavePath()));
    ASSERT_EQ(data.pairs.size(), 1u);
    EXPECT_EQ(data.pairs[0].key, 0);
    EXPECT_EQ(data.pairs[0].model->PlayerDataDetails.at(0).Value, "20");
    // The second write builds on the dictionary in the file, taking the version from 1 to 2. A
    // dictionary started anew for each write would stay at 1.
    EXPECT_EQ(data.version, 2);
    EXPECT_EQ(ReadFile(SaveLoadDataManager::BackupPath()), first);
    EXPECT_FALSE(fs::exists(SavePath().string() + ".tmp"));
}

// Every write replaces the file (a new file renamed over it), so an unchanged inode means
// nothing was written.
ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    // A file that can't be examined gives 0, so comparing two results means something only when
    // the file existed for at least one of them.
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(SaveStore, WritingTheBytesTheFileHoldsWritesNothing) {
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "10"}}));
    // Two different saves are needed so that a backup exists. If the repeated save below were
    // written, the backup would change from 10 gold to 20.
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "20"}}));
    const ino_t written = InodeOf(SavePath());
    const std::string backup = ReadFile(SaveLoadDataManager::BackupPath());

    // A skipped write still reports success, as the file already holds what was asked for.
    EXPECT_TRUE(SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "20"}})));
    EXPECT_EQ(InodeOf(SavePath()), written);
    EXPECT_EQ(ReadFile(SaveLoadDataManager::BackupPath()), backup) << "the backup stays the save before the last change";

    EXPECT_TRUE(SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "30"}})));
    // The new file is created while the old one still exists, so it can't have the same inode.
    EXPECT_NE(InodeOf(SavePath()), written);
    EXPECT_EQ(SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData)->PlayerDataDetails.at(0).Value, "30");
}

// The comparison is with the file as it is on disk, not with what the store wrote last.
TEST_F(SaveStore, AFileChangedOnDiskIsWrittenAgain) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
    };
    const std::vector<Case> cases = {
        {"removed", [](const fs::path& save) { fs::remove(save); }},
        {"holding another record", [](const fs::path& save) { WriteFile(save, Encode({{0, ModelOf({{EnumPlayerDetails::Gold, "5"}})}})); }},
        {"damaged", [](const fs::path& save) { WriteFile(save, "not a save"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a save with 20 gold back first, so the second SaveObject gets the same record as
        // before and only the change on disk can make it write.
        SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "20"}}));
        c.change(SavePath());
        EXPECT_TRUE(SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "20"}})));
        EXPECT_EQ(nrbf::DecodeSaveFile(ReadFile(SavePath())).pairs.at(0).model->PlayerDataDetails.at(0).Value, "20");
    }
}

TEST_F(SaveStore, UnknownKeysAndMembersSurviveLoadAndSave) {
    // A file holding a second key and members this game does not know.
    auto stored = ModelOf({{EnumPlayerDetails::Gold, "100"}, {EnumPlayerDetails::World, "2"}});
    // Extra members are planted at each level that can carry them: here in the record, then in an
    // entry, the entry list, the root and the dictionary. Each keeps its name and type next to its
    // value, which is what lets it be written back.
    stored->carried.push_back({{"Nickname", nrbf::MemberType::String()}, nrbf::Value::String("ace")});
    stored->PlayerDataDetails[0].carried.push_back(
        {{"Stamp", nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)}, nrbf::Value::Int32(77)});
    stored->storedList.carried.push_back({{"_extra", nrbf::MemberType::Object()}, nrbf::Value::String("x")});
    nrbf::SaveFileData data;
    data.Set(0, stored);
    data.Set(5, ModelOf({{EnumPlayerDetails::PlayerName, "other"}}));
    data.rootCarried.push_back({{"Slot", nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)}, nrbf::Value::Int32(3)});
    data.dictionaryCarried.push_back({{"Note", nrbf::MemberType::String()}, nrbf::Value::String("kept")});
    WriteFile(SavePath(), nrbf::EncodeSaveFile(data));
    // The comparison uses the decoded file and not the data built above, because storedPair is
    // filled in by decoding.
    const nrbf::SaveFileData before = nrbf::DecodeSaveFile(ReadFile(SavePath()));

    // The player data store's cycle: load, change a value, add an entry, save.
    auto live = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_NE(live, nullptr);
    live->PlayerDataDetails[0].Value = "150";
    // The new entry goes at the end, so the existing ones keep their places and the members they
    // carry.
    live->PlayerDataDetails.push_back({EnumPlayerDetails::IsTutorial, "false"});
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, live);

    nrbf::SaveFileData after = nrbf::DecodeSaveFile(ReadFile(SavePath()));
    EXPECT_EQ(after.rootCarried, before.rootCarried);
    EXPECT_EQ(after.dictionaryCarried, before.dictionaryCarried);
    ASSERT_EQ(after.pairs.size(), 2u);
    EXPECT_EQ(after.pairs[1].key, 5);
    // The pair under key 5 was never loaded by the caller, yet it has to come through the save
    // unchanged.
    EXPECT_EQ(after.pairs[1].storedPair, before.pairs[1].storedPair);
    const PlayerDataModel& model = *after.pairs[0].model;
    EXPECT_EQ(model.carried, stored->carried);
    EXPECT_EQ(model.storedList.carried, stored->storedList.carried);
    ASSERT_EQ(model.PlayerDataDetails.size(), 3u);
    EXPECT_EQ(model.PlayerDataDetails[0].Value, "150");
    EXPECT_EQ(model.PlayerDataDetails[0].carried, stored->PlayerDataDetails[0].carried);
    EXPECT_EQ(model.PlayerDataDetails[2].EnumPlayerDetails, EnumPlayerDetails::IsTutorial);
    // Storing keys 0 and 5 made version 2, and one save makes it 3.
    EXPECT_EQ(after.version, before.version + 1);
}

TEST_F(SaveStore, DamagedFileIsSetAsideAndStartUpContinues) {
    const std::string good = Encode({{0, ModelOf({{EnumPlayerDetails::Gold, "42"}})}});
    std::string oversized = good;
    // One byte over the cap. The start is still a valid save, so the size is the reason to turn it
    // away.
    oversized.resize(nrbf::MaxDocumentBytes + 1, '\0');
    struct Case {
        const char* name;
        std::string damaged;
        bool withBackup;
        bool backupDamaged;
    };
    // The root class case swaps "Infra" for "Other", both five letters long, so the length stored
    // in front of the name stays right and only the name is wrong.
    const std::vector<Case> cases = {
        {"truncated, with a backup", good.substr(0, good.size() / 2), true, false},
        {"truncated, no backup", good.substr(0, good.size() - 1), false, false},
        {"garbage, backup damaged too", "not a save at all", true, true},
        {"another root class", std::string(good).replace(good.find("Infra.SaveLoad.PlayerData"), 5, "Other"), false, false},
        {"larger than the cap", oversized, true, false},
        {"empty", "", false, false},
    };
    for (const auto& c : cases) {
        // Starts from an empty folder, as files set aside by an earlier case would upset the count
        // below.
        fs::remove_all(root);
        fs::create_directories(root);
        SaveLoadDataManager::ResetForTests();
        logLines.clear();
        WriteFile(SavePath(), c.damaged);
        // The length is given because the text starts with a zero byte, which would otherwise end
        // it at once.
        const std::string backup = c.backupDamaged ? std::string("\x00\x01", 2) : good;
        if (c.withBackup) WriteFile(SaveLoadDataManager::BackupPath(), backup);
        // Only a readable backup can be restored; in the other cases the load gives null.
        bool restored = c.withBackup && !c.backupDamaged;

        std::shared_ptr<PlayerDataModel> loaded;
        ASSERT_NO_THROW(loaded = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData)) << c.name;
        if (restored) {
            ASSERT_NE(loaded, nullptr) << c.name;
            EXPECT_EQ(loaded->PlayerDataDetails.at(0).Value, "42") << c.name;
        } else {
            EXPECT_EQ(loaded, nullptr) << c.name << ": a new record is made";
        }

        auto aside = SetAsideFiles(root);
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_EQ(ReadFile(aside[0]), c.damaged) << c.name << ": the damaged file is kept as it was";
        // Even when the backup supplied the record, loading does not write it back. The save file
        // exists again only after the next SaveObject.
        EXPECT_FALSE(fs::exists(SavePath())) << c.name;
        // The log has to give the full path of the file set aside, while the notice for the player
        // needs only its name.
        bool logged = std::any_of(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(aside[0].string()) != std::string::npos;
        });
        EXPECT_TRUE(logged) << c.name;

        auto notice = SaveLoadDataManager::TakeRecoveryNotice();
        ASSERT_TRUE(notice) << c.name;
        EXPECT_NE(notice->find(aside[0].filename().string()), std::string::npos) << c.name;
        EXPECT_NE(notice->find(restored ? "last good save" : "new game"), std::string::npos) << c.name;
        EXPECT_FALSE(SaveLoadDataManager::TakeRecoveryNotice()) << c.name << ": told once";

        // Start-up goes on and saves; the backup is not replaced by anything damaged.
        ASSERT_NO_THROW(SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({}))) << c.name;
        EXPECT_TRUE(fs::exists(SavePath())) << c.name;
        if (c.withBackup) {
            // With the damaged file moved away there is no current save to turn into a backup, so
            // the old backup keeps its bytes, even in the case where it is damaged itself.
            EXPECT_EQ(ReadFile(SaveLoadDataManager::BackupPath()), backup) << c.name;
        }
        EXPECT_EQ(SetAsideFiles(root).size(), 1u) << c.name;
    }
}

TEST_F(SaveStore, SettingAsideNeverOverwritesAnEarlierDamagedFile) {
    WriteFile(SavePath(), "first damage");
    SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    WriteFile(SavePath(), "second damage");
    SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    auto aside = SetAsideFiles(root);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    // The order of the two names need not be the order of the damage, so the contents are sorted
    // before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(SaveStore, FailedWriteKeepsTheOldFile) {
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "5"}}));
    const std::string before = ReadFile(SavePath());
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mend;
        std::shared_ptr<PlayerDataModel> model;
    };
    // A directory placed at this path stops the store from creating its temporary file there.
    const std::string temp = SavePath().string() + ".tmp";
    const std::vector<Case> cases = {
        {"the temporary file cannot be created", [&] { fs::create_directory(temp); }, [&] { fs::remove(temp); },
         ModelOf({{EnumPlayerDetails::Gold, "6"}})},
        {"the record is too large for the file", [] {}, [] {},
         ModelOf({{EnumPlayerDetails::PlayerName, std::string(nrbf::MaxDocumentBytes, 'n')}})},
    };
    for (const auto& c : cases) {
        c.breakIt();
        EXPECT_FALSE(SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, c.model)) << c.name;
        EXPECT_TRUE(SaveLoadDataManager::LastWriteError()) << c.name << ": the failure can be asked for";
        c.mend();
        EXPECT_EQ(ReadFile(SavePath()), before) << c.name;
        auto loaded = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
        ASSERT_NE(loaded, nullptr) << c.name;
        EXPECT_EQ(loaded->PlayerDataDetails.at(0).Value, "5") << c.name;
        // A failed write is no sign of damage, so the old save must not be set aside.
        EXPECT_TRUE(SetAsideFiles(root).empty()) << c.name;
    }
    EXPECT_TRUE(SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "7"}})));
    // The error from the last failed case is cleared by a write that succeeds.
    EXPECT_FALSE(SaveLoadDataManager::LastWriteError());
    EXPECT_EQ(SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData)->PlayerDataDetails.at(0).Value, "7");
}

TEST_F(SaveStore, EveryReadComesFromTheFile) {
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, ModelOf({{EnumPlayerDetails::Gold, "1"}}));
    // Changes the file without telling the store; a cached record would still show 1.
    WriteFile(SavePath(), Encode({{0, ModelOf({{EnumPlayerDetails::Gold, "2"}})}}));
    EXPECT_EQ(SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData)->PlayerDataDetails.at(0).Value, "2");
}

TEST_F(SaveStore, KeyHoldingAnotherKindOfObjectIsAnInvalidCast) {
    nrbf::SaveFileData data;
    data.Set(0, ModelOf({}));
    data.Set(2, ModelOf({}));
    std::string bytes = nrbf::EncodeSaveFile(data);
    // Rename the second record's class so that key 2 holds something else.
    nrbf::SaveFileData decoded = nrbf::DecodeSaveFile(bytes);
    // The stored pair refers to the objects that will be encoded again, so a change made through
    // it ends up in the file.
    auto pair = decoded.pairs[1].storedPair.object();
    auto* value = pair->values[1].object();
    // The layout is copied because the record under key 0 may share it, and that record has to
    // load normally at the end.
    auto layout = std::make_shared<nrbf::ClassLayout>(*value->layout);
    layout->name = "Assets.Game.Core.Something";
    value->layout = layout;
    WriteFile(SavePath(), nrbf::EncodeSaveFile(decoded));
    // The file as a whole still decodes, so the error comes only when the odd key is asked for.
    // The same change under key 0 would be rejected by the decoder itself.
    EXPECT_THROW(SaveLoadDataManager::LoadObject(static_cast<EnumSaveLoadData>(2)), SaveDataTypeError);
    EXPECT_NE(SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData), nullptr);
}

}  // namespace
