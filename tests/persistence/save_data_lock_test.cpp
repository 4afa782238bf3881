/*
 * Takes a data directory lock through its whole life: gained, refused to a second holder, released
 * and gained again. The fixture makes sample player data with 640 gold in a sandbox, so an import
 * that was refused can be told from one that went through. Refusal is tested both inside this
 * process and from a forked child, because some kinds of file lock never conflict within one
 * process. The last two tests use two directories side by side and a path where no directory can
 * exist.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "game/persistence/save_commands.h"
#include "game/persistence/save_data_lock.h"
#include "persistence/player_data_test_support.h"

namespace {

class SaveDataLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseQueryManager::SetForTests(SampleArmoryTables());
        PlayerDataManager::CreateNewPlayerData();
        PlayerDataManager::SetValue(EnumPlayerDetails::Gold, "640");
        dataDir_ = engine::Paths::persistentDataPath();
    }

    // Whether a separate process could take the lock on the directory.
    bool AnotherProcessCouldTakeIt() {
        // The child leaves through _exit so that it neither runs the test program's exit handlers
        // nor flushes stream buffers copied from the parent.
        const pid_t child = ::fork();
        if (child == 0) {
            std::ostringstream ignored;
            ::_exit(SaveDataLock::Take(dataDir_, ignored) ? 0 : 3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal counts as refused, just like exit code 3.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    PlayerDataSandbox sandbox_;
    std::string dataDir_;
};

TEST_F(SaveDataLockTest, ASecondGameOnTheDataDirectoryIsRefusedWhileToolsThatOnlyReadWork) {
    std::ostringstream err;
    auto running = SaveDataLock::Take(dataDir_, err);
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->IsHeld());

    struct Case {
        const char* who;
        std::function<int(std::ostream& out, std::ostream& err)> run;
        int expected;
        const char* message;  // in err, when refused
    };
    const auto exported = sandbox_.root() / "copy.json";
    const auto imported = sandbox_.root() / "import.json";
    std::ofstream(imported) << R"({"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"1"}]})";
    const std::vector<Case> cases = {
        {"a second game", [&](std::ostream&, std::ostream& e) { return SaveDataLock::Take(dataDir_, e) ? 0 : 1; }, 1,
         "already running"},
        {"save import", [&](std::ostream& o, std::ostream& e) { return RunSaveImport(imported.string(), o, e); }, 1,
         "already running"},
        {"save show", [](std::ostream& o, std::ostream& e) { return RunSaveShow(o, e); }, 0, ""},
        {"save export", [&](std::ostream& o, std::ostream& e) { return RunSaveExport(exported.string(), o, e); }, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        std::ostringstream out, errors;
        EXPECT_EQ(c.run(out, errors), c.expected) << errors.str();
        // An empty message is found at position 0, so this check only bites for the refused cases.
        EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
    }
    EXPECT_FALSE(AnotherProcessCouldTakeIt());
    auto saved = SaveLoadDataManager::LoadObject(EnumSaveLoadData::GameData);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PlayerDataDetails.at(0).Value, "640") << "the refused import changed nothing";

    running.reset();
    EXPECT_TRUE(AnotherProcessCouldTakeIt()) << "the lock goes with the game";
    EXPECT_TRUE(SaveDataLock::Take(dataDir_, err));
}

TEST_F(SaveDataLockTest, EachDataDirectoryHasItsOwnLock) {
    std::ostringstream err;
    auto first = SaveDataLock::Take(dataDir_, err);
    ASSERT_TRUE(first);
    const auto other = sandbox_.root() / "other";
    EXPECT_TRUE(SaveDataLock::Take(other.string(), err)) << err.str();
    EXPECT_TRUE(std::filesystem::exists(other / SaveDataLock::FileName)) << "the lock file is inside the directory";
}

TEST_F(SaveDataLockTest, ADirectoryThatCannotHoldTheLockFileDoesNotStopTheGame) {
    std::ostringstream err;
    const auto blocker = sandbox_.root() / "blocker";
    std::ofstream(blocker) << "a file where the data directory should be";
    // The path runs through a regular file, so the directory can't be made. Take still returns a
    // lock here, with IsHeld false; an empty result is kept for a real refusal.
    auto lock = SaveDataLock::Take((blocker / "data").string(), err);
    ASSERT_TRUE(lock) << err.str();
    EXPECT_FALSE(lock->IsHeld());
}

}  // namespace
