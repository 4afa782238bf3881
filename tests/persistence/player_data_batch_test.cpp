/*
 * Checks that PlayerDataManager::SetValues stores several keys with one write and ends in the same
 * state as separate SetValue calls. The main test builds the same starting record twice, changes
 * it key by key and then by batch, and compares the two save files. The other test makes the write
 * fail and follows what stays in memory, what stays on disk and how a later call catches up. The
 * tests share the static managers, so each starts from a new record.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/persistence/nrbf/save_file_codec.h"
#include "persistence/player_data_test_support.h"

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PlayerDataBatchTest : public ::testing::Test {
protected:
    // The fixture's members are constructed before SetUp runs, so the sandbox is in place before a
    // test creates or saves a record.
    void SetUp() override { DatabaseQueryManager::SetForTests(SampleArmoryTables()); }

    // A new record holding `stored`, written key by key.
    static void StartWith(const PlayerDataBatch& stored) {
        PlayerDataManager::CreateNewPlayerData();
        for (const auto& [key, value] : stored) PlayerDataManager::SetValue(key, value);
    }

    PlayerDataSandbox sandbox_;
};

struct BatchCase {
    const char* name;
    PlayerDataBatch stored;
    PlayerDataBatch batch;
};

// The store's dictionary counts its changes, one per write: apart from that count, a batch
// leaves the very bytes its keys written one by one would.
TEST_F(PlayerDataBatchTest, ABatchIsOneWriteWithTheBytesItsKeysWrittenOneByOneWouldLeave) {
    const std::string weapons = R"({"ArmoryWeaponModels":[{"EnumWeapon":1,"Level":2,"IsUnlocked":true,"IsEquipped":false}]})";
    // Between them the cases cover replacing stored keys, adding new ones and repeating a key. In
    // the last one Gold goes from 1 to 2 to 4 and keeps its place before the newly added Stage.
    const std::vector<BatchCase> cases = {
        {"an upgrade: the list and the gold, both stored",
         {{EnumPlayerDetails::ArmoryWeapon, "{}"}, {EnumPlayerDetails::Gold, "10000"}},
         {{EnumPlayerDetails::ArmoryWeapon, weapons}, {EnumPlayerDetails::Gold, "8000"}}},
        {"keys not stored yet are appended in the batch's order",
         {{EnumPlayerDetails::World, "1"}},
         {{EnumPlayerDetails::ArmoryHead, "{}"}, {EnumPlayerDetails::Gold, "5"}}},
        {"a key set twice keeps its last text",
         {{EnumPlayerDetails::Gold, "1"}},
         {{EnumPlayerDetails::Gold, "2"}, {EnumPlayerDetails::Stage, "3"}, {EnumPlayerDetails::Gold, "4"}}},
    };
    const std::string save = SaveLoadDataManager::SavePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.stored);
        for (const auto& [key, value] : c.batch) PlayerDataManager::SetValue(key, value);
        const std::string oneByOne = FileBytes(save);

        // The record is built again from scratch, so the batch starts from the same entries as the
        // key-by-key run and not from its result.
        StartWith(c.stored);
        const std::string before = FileBytes(save);
        ASSERT_TRUE(PlayerDataManager::SetValues(c.batch));
        const std::string batched = FileBytes(save);
        EXPECT_EQ(FileBytes(SaveLoadDataManager::BackupPath()), before)
            << "the backup is the save before the batch: nothing was written in between";

        nrbf::SaveFileData expected = nrbf::DecodeSaveFile(oneByOne);
        EXPECT_EQ(nrbf::DecodeSaveFile(batched).version, nrbf::DecodeSaveFile(before).version + 1) << "one write";
        // The key-by-key save has counted more writes, for example two for the two keys of the
        // first case, where the batch counted one. Taking over the batch's version removes that
        // one expected difference before the bytes are compared.
        expected.version = nrbf::DecodeSaveFile(batched).version;
        EXPECT_EQ(nrbf::EncodeSaveFile(expected), batched);
    }

    // An empty batch changes nothing, so nothing is written.
    StartWith({{EnumPlayerDetails::Gold, "7"}});
    const std::string before = FileBytes(save);
    ASSERT_TRUE(PlayerDataManager::SetValues({}));
    // A write would raise the version in the file, so equal bytes prove that none took place, even
    // though the entries would be the same either way.
    EXPECT_EQ(FileBytes(save), before);
}

TEST_F(PlayerDataBatchTest, AFailedBatchKeepsEveryChangeInMemoryAndTheFileAsItWas) {
    // The data path is remembered here, before the save is made unwritable, so that the test can
    // later return to the original file.
    const auto dataPath = engine::Paths::persistentDataPath();
    StartWith({{EnumPlayerDetails::Gold, "100"}});
    const auto kept = PlayerDataManager::GetPlayerDataJson();
    sandbox_.MakeSaveUnwritable();

    EXPECT_FALSE(PlayerDataManager::SetValues({{EnumPlayerDetails::ArmoryHead, "{}"}, {EnumPlayerDetails::Gold, "40"}}));
    // SetValues returns false for the failed write but doesn't roll back: both the changed key and
    // the newly added one can be read from memory.
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "40");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryHead), "{}");

    // With the path back in place, LoadObject reads the save made before the failure, which still
    // holds 100 gold.
    engine::Paths::setPersistentDataPath(dataPath);
    auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_TRUE(saved);
    EXPECT_EQ(PlayerDataManager::EncodePlayerDataJson(*saved), kept);
    // An empty batch normally writes nothing, but here changes are still waiting from the failed
    // call, so it has to write. The comparison below shows that the file has caught up with
    // memory.
    EXPECT_TRUE(PlayerDataManager::SetValues({})) << "the next write stores everything";
    saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_TRUE(saved);
    EXPECT_EQ(PlayerDataManager::EncodePlayerDataJson(*saved), PlayerDataManager::GetPlayerDataJson());
}

}  // namespace
