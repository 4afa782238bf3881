/*
 * Checks how the player's record, a list of keys with text values, is kept both in memory and in
 * the save file. Most tests read or write through PlayerDataManager, then load the file back
 * through SaveLoadDataManager, so that the live record and the stored one are compared separately.
 * Both managers hold static state, so every test depends on its sandbox to reset them and to
 * supply a directory of its own. One fixture begins with a new empty record; the other stops
 * before that, so that its tests can prepare the disk and call Init themselves.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "engine/platform/application_info.h"
#include "engine/platform/atomic_file.h"
#include "game/persistence/credited_purchase_models.h"
#include "game/persistence/nrbf/save_file_codec.h"
#include "persistence/player_data_test_support.h"
#include "support/log_capture.h"

namespace {

class PlayerDataStoreTest : public ::testing::Test {
protected:
    // The sandbox is a member, so it is built before SetUp runs. By the time CreateNewPlayerData
    // writes the first, empty save, the managers are already reset and the data path belongs to
    // this test.
    void SetUp() override {
        DatabaseQueryManager::SetForTests(SampleArmoryTables());
        PlayerDataManager::CreateNewPlayerData();
    }

    // The keys of the live record, in list order.
    static std::vector<EnumPlayerDetails> Keys() {
        // The keys come from the JSON text and not from GetValue, because reading an absent key
        // appends its default entry and would change the very list being examined.
        auto record = PlayerDataManager::DecodePlayerDataJson(PlayerDataManager::GetPlayerDataJson());
        std::vector<EnumPlayerDetails> keys;
        for (const auto& entry : record->PlayerDataDetails) keys.push_back(entry.EnumPlayerDetails);
        return keys;
    }

    PlayerDataSandbox sandbox_;
};

struct DefaultCase {
    EnumPlayerDetails key;
    std::string expected;
};

// The record starts empty and the first read of a key appends its default, so the file grows by
// one entry per case. After PlayerId, LivesCount and ArmoryWeapon have been read, for example, it
// holds three entries and the last one is ArmoryWeapon.
TEST_F(PlayerDataStoreTest, EveryKeyReadsItsDefaultOnceAndKeepsItInTheSaveFile) {
    // The order of this table is the order expected in the file, whatever the numeric values of
    // the keys are. A key may be listed only once: a repeated one would add no entry, and the size
    // check would fail.
    const std::vector<DefaultCase> cases = {
        {EnumPlayerDetails::PlayerId, ""},
        {EnumPlayerDetails::LivesCount, "3"},
        {EnumPlayerDetails::ArmoryWeapon, R"({"ArmoryWeaponModels":[]})"},
        {EnumPlayerDetails::ArmoryGrenade, R"({"ArmoryGrenadeModels":[]})"},
        {EnumPlayerDetails::Gold, "0"},
        {EnumPlayerDetails::World, "1"},
        {EnumPlayerDetails::Stage, "1"},
        {EnumPlayerDetails::StageStar, R"({"StageStarModels":[]})"},
        {EnumPlayerDetails::DailyFacebookShareTime, ""},
        {EnumPlayerDetails::DailyWatchAdTime, ""},
        {EnumPlayerDetails::HasRateGame, "false"},
        {EnumPlayerDetails::ArmoryHead, R"({"ArmoryHeadModels":[]})"},
        {EnumPlayerDetails::ArmoryBody, R"({"ArmoryBodyModels":[]})"},
        {EnumPlayerDetails::ArmoryArms, R"({"ArmoryArmsModels":[]})"},
        {EnumPlayerDetails::ArmoryFeet, R"({"ArmoryFeetModels":[]})"},
        {EnumPlayerDetails::AppVersion, engine::ApplicationInfo::version()},
        {EnumPlayerDetails::IsTutorial, "true"},
        {EnumPlayerDetails::TotalEnemyKills, "0"},
        {EnumPlayerDetails::TotalRescues, "0"},
        {EnumPlayerDetails::CurrentEnemyKills, "0"},
        {EnumPlayerDetails::CurrentRescues, "0"},
        {EnumPlayerDetails::PlayerName, ""},
        {EnumPlayerDetails::DailyLeaderboardKillsRewardTime, ""},
        {EnumPlayerDetails::DailyLeaderboardRescuesRewardTime, ""},
        {EnumPlayerDetails::DailyLeaderboardCoinsRewardTime, ""},
        {EnumPlayerDetails::PlusHealth, "10"},
        {EnumPlayerDetails::PlusDamage, "10"},
        {EnumPlayerDetails::PlusLife, "10"},
        {EnumPlayerDetails::CreditedPurchaseIds, "[]"},
    };
    std::vector<EnumPlayerDetails> readOrder;
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.key));
        EXPECT_EQ(PlayerDataManager::GetValue(c.key), c.expected);
        EXPECT_EQ(PlayerDataManager::GetValue(c.key), c.expected);
        readOrder.push_back(c.key);
        auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
        // These two checks are ASSERTs because the lines after them dereference the loaded record
        // and call back(), which needs a list that is not empty.
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->PlayerDataDetails.size(), readOrder.size()) << "a second read must not add a second entry";
        EXPECT_EQ(saved->PlayerDataDetails.back().EnumPlayerDetails, c.key);
        EXPECT_EQ(saved->PlayerDataDetails.back().Value, c.expected);
    }
    EXPECT_EQ(Keys(), readOrder) << "entries stay in the order they were first created";
}

// Comparing default texts does not show that the list models can parse them, so three of them go
// through FromJson here.
TEST_F(PlayerDataStoreTest, ListDefaultsDecodeToEmptyLists) {
    EXPECT_TRUE(ArmoryWeaponListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon))
                    .ArmoryWeaponModels.empty());
    EXPECT_TRUE(ArmoryFeetListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryFeet))
                    .ArmoryFeetModels.empty());
    EXPECT_TRUE(StageStarListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::StageStar))
                    .StageStarModels.empty());
}

// Gold is written, then World, then Gold again. The second Gold must overwrite entry 0, which
// gives 150 and 2. Appending would leave three entries, and removing then adding would swap the
// order.
TEST_F(PlayerDataStoreTest, SetValueReplacesTheEntryInPlaceAndSavesAtOnce) {
    PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "5");
    PlayerDataManager::SetValue(EnumPlayerDetails::World, "2");
    PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "150");

    EXPECT_EQ(Keys(), (std::vector{EnumPlayerDetails::Gold, EnumPlayerDetails::World}));
    auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->PlayerDataDetails.size(), 2u);
    EXPECT_EQ(saved->PlayerDataDetails[0].Value, "150");
    EXPECT_EQ(saved->PlayerDataDetails[1].Value, "2");
}

// A number has to fill the whole text: an optional sign, then decimal digits, with a result that
// fits in 32 signed bits. Blanks on either side, trailing letters, fractions and hex prefixes are
// errors and do not yield a partial value such as 12 for "12abc".
TEST_F(PlayerDataStoreTest, IntegersAreParsedStrictly) {
    struct Case {
        std::string text;
        std::optional<int32_t> value;
    };
    // The smallest value is written as a subtraction because 2147483648 on its own does not fit in
    // a 32-bit int. The table also holds the first number beyond each end of the range.
    const std::vector<Case> cases = {
        {"0", 0},
        {"120", 120},
        {"-7", -7},
        {"+8", 8},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"+-3", std::nullopt},
        {"-", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // SetValue takes the text without checking it as a number. The error appears only when
        // GetInt reads it, which is why the write stands outside EXPECT_THROW.
        PlayerDataManager::SetValue(EnumPlayerDetails::Gold, c.text);
        if (c.value) {
            EXPECT_EQ(PlayerDataManager::GetInt(EnumPlayerDetails::Gold), *c.value);
        } else {
            EXPECT_THROW(PlayerDataManager::GetInt(EnumPlayerDetails::Gold), std::invalid_argument);
        }
    }
}

// An empty text is an error here and not false, and "1" is no boolean either. Code that stores a
// flag has to write the word, as SetBool does.
TEST_F(PlayerDataStoreTest, BooleansReadInEitherCaseAndNothingElse) {
    struct Case {
        std::string text;
        std::optional<bool> value;
    };
    const std::vector<Case> cases = {
        {"true", true}, {"True", true}, {"TRUE", true}, {"false", false}, {"False", false},
        {"", std::nullopt}, {"1", std::nullopt}, {"yes", std::nullopt}, {"truee", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        PlayerDataManager::SetValue(EnumPlayerDetails::HasRateGame, c.text);
        if (c.value) {
            EXPECT_EQ(PlayerDataManager::GetBool(EnumPlayerDetails::HasRateGame), *c.value);
        } else {
            EXPECT_THROW(PlayerDataManager::GetBool(EnumPlayerDetails::HasRateGame), std::invalid_argument);
        }
    }
}

TEST_F(PlayerDataStoreTest, TypedWritersStoreTheTextsReadersExpect) {
    PlayerDataManager::SetInt(EnumPlayerDetails::Gold, -42);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "-42");
    PlayerDataManager::SetBool(EnumPlayerDetails::IsTutorial, false);
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::IsTutorial), "false");

    // This key has not been written yet, so GetTime meets its empty default and returns no value.
    // Any other text that is not a time throws, as the last check of this test shows, so a damaged
    // time is not mistaken for "never".
    EXPECT_EQ(PlayerDataManager::GetTime(EnumPlayerDetails::DailyWatchAdTime), std::nullopt) << "empty means never";
    // Year / month / day gives 5 March 2024, and the hours make it 14:00 UTC. It is a whole number
    // of seconds, so the stored text can carry it without loss.
    const auto time = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{14};
    PlayerDataManager::SetTime(EnumPlayerDetails::DailyWatchAdTime, time);
    EXPECT_EQ(PlayerDataManager::GetTime(EnumPlayerDetails::DailyWatchAdTime), time);
    PlayerDataManager::SetValue(EnumPlayerDetails::DailyWatchAdTime, "not a time");
    EXPECT_THROW(PlayerDataManager::GetTime(EnumPlayerDetails::DailyWatchAdTime), std::invalid_argument);
}

TEST_F(PlayerDataStoreTest, AKeyOutsideTheEnumerationFailsWithoutRewritingTheFile) {
    PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "9");
    const auto path = SaveLoadDataManager::SavePath();
    ASSERT_TRUE(std::filesystem::exists(path));
    // With the file deleted, any write during the failed reads would bring it back, so its absence
    // afterwards proves that nothing was saved.
    std::filesystem::remove(path);

    // The two casts try the value equal to the enumeration's count and a value below zero, so both
    // the upper and the lower bound are covered.
    EXPECT_THROW(PlayerDataManager::GetValue(static_cast<EnumPlayerDetails>(EnumPlayerDetailsCount)), std::out_of_range);
    EXPECT_THROW(PlayerDataManager::GetValue(static_cast<EnumPlayerDetails>(-1)), std::out_of_range);
    EXPECT_FALSE(std::filesystem::exists(path)) << "the failed read wrote the save file";
}

// Each case makes one good save, breaks the disk, changes the record, and then mends the disk to
// see what survived. Memory must hold the later values while the file still holds the earlier
// ones.
TEST_F(PlayerDataStoreTest, AFailedSaveKeepsPlayGoingAndTheNextWriteStoresEverything) {
    struct Case {
        const char* disk;
        std::function<void()> breakIt;
        std::function<void()> mend;
    };
    // Taken before anything is broken, because MakeSaveUnwritable redirects the data path and mend
    // needs the old one to put back.
    const auto dataPath = engine::Paths::persistentDataPath();
    // The old limit and signal handler live outside the lambdas, since one lambda stores them and
    // another restores them.
    struct rlimit fileSize {};
    void (*sizeSignal)(int) = SIG_DFL;
    const std::vector<Case> cases = {
        {"read-only: the save's folder cannot be written", [&] { sandbox_.MakeSaveUnwritable(); },
         [&] { engine::Paths::setPersistentDataPath(dataPath); }},
        {"full: no file may grow past 64 bytes",
         [&] {
             ::getrlimit(RLIMIT_FSIZE, &fileSize);
             // Growing a file past the limit raises SIGXFSZ, which by default ends the process.
             // When it is ignored, the write call fails with an error instead, and that is the
             // failure the save code has to handle.
             sizeSignal = std::signal(SIGXFSZ, SIG_IGN);
             struct rlimit full = fileSize;
             // Only the soft limit is lowered. The hard limit stays as it was, so the process may
             // raise the soft one again without extra rights. The limit covers the whole process,
             // so it must be lifted before other files are written.
             full.rlim_cur = 64;
             ::setrlimit(RLIMIT_FSIZE, &full);
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &fileSize);
             std::signal(SIGXFSZ, sizeSignal);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        LoggedLines log;
        CaptureLog(log);
        PlayerDataManager::CreateNewPlayerData();
        // This save succeeds and sets the baseline: Gold 100 is what the file must still hold
        // after the failed writes.
        ASSERT_TRUE(PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "100"));
        c.breakIt();

        EXPECT_FALSE(PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "999"));
        EXPECT_FALSE(PlayerDataManager::SetValue(EnumPlayerDetails::World, "3"));
        EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Stage), "1") << "a default is kept in memory too";
        const auto failure = SaveLoadDataManager::LastWriteError();
        ASSERT_TRUE(failure) << "the front end can ask why";
        EXPECT_NE(failure->find("Could not write the save file"), std::string::npos) << *failure;
        EXPECT_TRUE(AnyLineContains(log, engine::LogLevel::Error, "play goes on"));
        // All three changes are in memory: Gold 999, World 3, and the Stage default that the read
        // alone created.
        EXPECT_EQ(PlayerDataManager::GetPlayerDataJson(),
                  R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"999"},{"EnumPlayerDetails":5,"Value":"3"},)"
                  R"({"EnumPlayerDetails":6,"Value":"1"}]})")
            << "play goes on with the record in memory";

        // Mending has to come before the load, because in the first case the data path still
        // points below a plain file and the save would not be found there.
        c.mend();
        auto kept = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
        ASSERT_TRUE(kept);
        EXPECT_EQ(PlayerDataManager::EncodePlayerDataJson(*kept), R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"100"}]})")
            << "the file keeps the last record that was written whole";

        // Only PlayerName is set here, yet the whole record is written, so Gold 999, World 3 and
        // Stage 1 reach the disk along with it. The success also clears the stored write error.
        EXPECT_TRUE(PlayerDataManager::SetValue(EnumPlayerDetails::PlayerName, "Quill")) << "the next write tries again";
        EXPECT_FALSE(SaveLoadDataManager::LastWriteError());
        auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
        ASSERT_TRUE(saved);
        EXPECT_EQ(PlayerDataManager::EncodePlayerDataJson(*saved), PlayerDataManager::GetPlayerDataJson());
        StopCapturingLog();
    }
}

TEST_F(PlayerDataStoreTest, SeveralValuesGoIntoOneWriteThatStoresWhatSeparateWritesWould) {
    // What the file holds after `change`, from the same start, and how many writes it took (the
    // save's change count).
    struct Saved {
        std::string record;
        int32_t writes = 0;
    };
    const auto path = SaveLoadDataManager::SavePath();
    auto changeCount = [&] {
        std::string bytes;
        EXPECT_TRUE(engine::readWholeFile(path, bytes, 1 << 20));
        return nrbf::DecodeSaveFile(bytes).version;
    };
    // Runs one change on a record that already holds Gold and World, then reports the stored
    // record and the number of writes. The count is taken as a difference, so the two setup writes
    // do not matter, nor does the number the file started from.
    auto savedAfter = [&](const std::function<bool()>& change) {
        PlayerDataManager::CreateNewPlayerData();
        PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "100");
        PlayerDataManager::SetValue(EnumPlayerDetails::World, "2");
        const int32_t before = changeCount();
        EXPECT_TRUE(change());
        auto record = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
        return Saved{PlayerDataManager::EncodePlayerDataJson(*record), changeCount() - before};
    };
    // The && chain stops at the first failed write, so a true result means that all three were
    // saved.
    const Saved separate = savedAfter([] {
        return PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "15100") &&
               PlayerDataManager::SetValue(EnumPlayerDetails::CreditedPurchaseIds, R"(["t-1"])") &&
               PlayerDataManager::SetValue(EnumPlayerDetails::World, "3");
    });
    const Saved batched = savedAfter([] {
        return PlayerDataManager::SetValues({{EnumPlayerDetails::Gold, "15100"},
                                             {EnumPlayerDetails::CreditedPurchaseIds, R"(["t-1"])"},
                                             {EnumPlayerDetails::World, "3"}});
    });
    // Equal text also means equal order: Gold and World keep their places and the purchase ids are
    // appended third, in both ways of writing.
    EXPECT_EQ(batched.record, separate.record);
    EXPECT_EQ(separate.writes, 3);
    EXPECT_EQ(batched.writes, 1);

    // A failed write reports it for all of them at once; play goes on with them in memory.
    sandbox_.MakeSaveUnwritable();
    EXPECT_FALSE(PlayerDataManager::SetValues({{EnumPlayerDetails::Gold, "30100"},
                                               {EnumPlayerDetails::CreditedPurchaseIds, R"(["t-1","t-2"])"}}));
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "30100") << "play goes on with the record in memory";
}

TEST_F(PlayerDataStoreTest, ASaveWithoutCreditedPurchasesReadsAsNoneCredited) {
    PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "5");
    // Forgetting both managers stands in for a restart: Init has to read the file, which holds no
    // purchase entry. The key then falls back to its "[]" default, so saves made without it still
    // load.
    PlayerDataManager::ResetForTests();
    SaveLoadDataManager::ResetForTests();
    PlayerDataManager::Init();
    EXPECT_TRUE(CreditedPurchaseListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::CreditedPurchaseIds))
                    .TransactionIds.empty());
}

TEST_F(PlayerDataStoreTest, UseBeforeInitIsAnError) {
    // Undoes the CreateNewPlayerData call from SetUp, so there is no live record. Reads, writes
    // and the JSON view must all throw then and not create a record by themselves.
    PlayerDataManager::ResetForTests();
    EXPECT_THROW(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), std::logic_error);
    EXPECT_THROW(PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "1"), std::logic_error);
    EXPECT_THROW(PlayerDataManager::GetPlayerDataJson(), std::logic_error);
}

// Unlike the fixture above, this one creates no record, so a test decides what Init finds on disk.
class PlayerDataInitTest : public ::testing::Test {
protected:
    void SetUp() override { DatabaseQueryManager::SetForTests(SampleArmoryTables()); }
    PlayerDataSandbox sandbox_;
};

TEST_F(PlayerDataInitTest, FirstStartCreatesTheSaveAndUnlocksTheMachineGun) {
    // Makes sure that no save exists yet; otherwise Init would take the loading path and the test
    // would prove nothing about a first start.
    ASSERT_FALSE(SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData));
    PlayerDataManager::Init();

    auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_TRUE(saved);
    auto weapons = ArmoryWeaponListModel::FromJson(PlayerDataManager::GetValue(EnumPlayerDetails::ArmoryWeapon));
    // The plain default of this key is an empty list, so the four weapons seen here were filled in
    // by Init.
    ASSERT_EQ(weapons.ArmoryWeaponModels.size(), 4u);
    EXPECT_TRUE(weapons.ArmoryWeaponModels[1].IsUnlocked) << "World starts at 1, which grants the machine gun";
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::World), "1");
}

TEST_F(PlayerDataInitTest, AnExistingSaveIsLoadedAndGetsTheApplicationVersion) {
    auto record = std::make_shared<PlayerDataModel>();
    PlayerDataDetailsModel gold;
    gold.EnumPlayerDetails = EnumPlayerDetails::Gold;
    gold.Value = "777";
    PlayerDataDetailsModel version;
    version.EnumPlayerDetails = EnumPlayerDetails::AppVersion;
    version.Value = "0.0.1-old";
    record->PlayerDataDetails = {gold, version};
    // Saved through SaveLoadDataManager directly, so PlayerDataManager first meets this record
    // when Init loads it.
    SaveLoadDataManager::SaveObject(EnumSaveLoadData::GameData, record);

    PlayerDataManager::Init();

    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "777");
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::AppVersion), engine::ApplicationInfo::version());
    auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_TRUE(saved);
    // The version entry is still at index 1, so Init replaced its value in place and saved it,
    // leaving Gold untouched.
    EXPECT_EQ(saved->PlayerDataDetails[1].Value, engine::ApplicationInfo::version());
}

TEST_F(PlayerDataInitTest, CreateNewPlayerDataStartsOverWithAnEmptyRecord) {
    PlayerDataManager::Init();
    PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "500");
    PlayerDataManager::CreateNewPlayerData();

    // The file is loaded before Gold is read, because that read appends a default entry and saves
    // it, after which the stored record would no longer be empty.
    auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->PlayerDataDetails.empty());
    EXPECT_EQ(PlayerDataManager::GetValue(EnumPlayerDetails::Gold), "0");
}

}  // namespace
