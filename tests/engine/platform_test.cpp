/*
 * Tests for the engine's platform layer: stored preferences, data and config directories, seeded
 * random numbers, and file writes that keep the old contents when they fail. The paths, the
 * application name, the preferences and the random generator are reached through static calls, so
 * a value set in one test is still there in the next unless something puts it back. Tests that
 * touch the disk therefore work in a TempFolder, and the directory tests share a fixture that
 * resets paths and name around each case. ScopedEnv does the same for environment variables.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/application_info.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"
#include "support/temp_folder.h"

namespace {

// The config path has to point at the temporary folder before the first Prefs call, so that the
// values are looked up and stored there. The reload between writing and reading makes the test
// about stored values rather than ones still held in memory.
TEST(Prefs, KeepsValuesAcrossReloadAndClearsAll) {
    const TempFolder folder("quillfire_prefs");
    engine::Paths::setConfigPath(folder.path().string());
    EXPECT_EQ(engine::Prefs::getInt("Missing", 7), 7);
    engine::Prefs::setInt("IsBgmMuted", 1);
    engine::Prefs::setFloat("Volume", 0.5f);
    engine::Prefs::setString("Name", "soldier");
    engine::Prefs::reload();
    EXPECT_EQ(engine::Prefs::getInt("IsBgmMuted"), 1);
    EXPECT_FLOAT_EQ(engine::Prefs::getFloat("Volume"), 0.5f);
    EXPECT_EQ(engine::Prefs::getString("Name"), "soldier");
    engine::Prefs::deleteAll();
    // Reloading again shows that the deletion was stored too, since a clear in memory alone would
    // bring the old keys back here.
    engine::Prefs::reload();
    EXPECT_FALSE(engine::Prefs::hasKey("IsBgmMuted"));
}

TEST(Paths, DataPathHasNoTrailingSeparator) {
    const TempFolder folder("quillfire_data");
    engine::Paths::setPersistentDataPath(folder.path().string() + "/");
    EXPECT_NE(engine::Paths::persistentDataPath().back(), '/');
}

// Gives an environment variable a value (or none) for one scope and then puts the old one back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may stop being valid once the environment changes.
        if (const char* old = ::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist, which differs from one that existed
        // with an empty value, so it is removed rather than set to nothing.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after another scope had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Just the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Resets the paths on both sides of each test, so an override from an earlier test, such as the
// one in DataPathHasNoTrailingSeparator, cannot hide the computed directories. TearDown also puts
// back the name "Game" with folder "game", which the next test may rely on as its starting point.
class PathsFollowTheName : public ::testing::Test {
protected:
    void SetUp() override { engine::Paths::reset(); }
    void TearDown() override {
        engine::ApplicationInfo::setName("Game", "game");
        engine::Paths::reset();
    }
    const TempFolder folder{"quillfire_paths"};
};

TEST_F(PathsFollowTheName, DataAndConfigDirectoriesEndInTheFolderName) {
    const std::string root = folder.path().string();
    struct Case {
        const char* what;
        bool xdgSet;
        std::string data;
        std::string config;
    };
    const Case cases[] = {
        {"the XDG directories", true, root + "/xdg-data/sample-product", root + "/xdg-config/sample-product"},
        {"the home fallbacks", false, root + "/home/.local/share/sample-product", root + "/home/.config/sample-product"},
    };
    engine::ApplicationInfo::setName("Sample Product", "sample-product");
    // Paths is not reset between the two cases, so the second passes only if the lookup follows
    // the changed environment.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // HOME is set in both cases, so the first one also shows that the XDG variables win over
        // it.
        const ScopedEnv home("HOME", root + "/home");
        const ScopedEnv data("XDG_DATA_HOME", c.xdgSet ? std::optional(root + "/xdg-data") : std::nullopt);
        const ScopedEnv config("XDG_CONFIG_HOME", c.xdgSet ? std::optional(root + "/xdg-config") : std::nullopt);
        EXPECT_EQ(engine::Paths::persistentDataPath(), c.data);
        EXPECT_EQ(engine::Paths::configPath(), c.config);
        // The test never creates these directories, so their presence shows that the lookups made
        // them.
        EXPECT_TRUE(std::filesystem::is_directory(c.data));
        EXPECT_TRUE(std::filesystem::is_directory(c.config));
    }
}

TEST_F(PathsFollowTheName, ANameSetAfterAnEarlierLookupMovesTheDirectories) {
    const ScopedEnv data("XDG_DATA_HOME", folder.path().string());
    // This lookup comes before setName on purpose: a path remembered from here would make the
    // second lookup still end in "/game".
    EXPECT_EQ(engine::Paths::persistentDataPath(), folder.path().string() + "/game") << "a neutral name until the game gives one";
    engine::ApplicationInfo::setName("Sample Product", "sample-product");
    EXPECT_EQ(engine::Paths::persistentDataPath(), folder.path().string() + "/sample-product");
    EXPECT_EQ(engine::ApplicationInfo::productName(), "Sample Product");
}

TEST_F(PathsFollowTheName, AnOverriddenDirectoryKeepsItsPath) {
    const ScopedEnv data("XDG_DATA_HOME", folder.path().string());
    // The override is made before the name changes, to show that a later setName does not replace
    // a directory chosen explicitly.
    engine::Paths::setPersistentDataPath(folder.path().string() + "/chosen");
    engine::ApplicationInfo::setName("Sample Product", "sample-product");
    EXPECT_EQ(engine::Paths::persistentDataPath(), folder.path().string() + "/chosen");
}

// Replays the same two draws in the same order after seeding again; swapping them would compare
// different points of the sequence. A range with equal ends gives that end, here 5.
TEST(Random, SameSeedSameSequence) {
    engine::Random::seed(42);
    float a = engine::Random::value();
    int b = engine::Random::range(0, 10);
    engine::Random::seed(42);
    EXPECT_EQ(a, engine::Random::value());
    EXPECT_EQ(b, engine::Random::range(0, 10));
    EXPECT_EQ(engine::Random::range(5, 5), 5);
}

TEST(AtomicFile, WriteReplacesTheFileAndKeepsTheOldOneAsBackup) {
    const TempFolder folder("quillfire_atomic");
    const std::string path = (folder.path() / "save.dat").string();
    ASSERT_TRUE(engine::writeFileAtomically(path, "first"));
    ASSERT_TRUE(engine::writeFileAtomically(path, "second", nullptr, path + ".bak"));
    std::string text;
    ASSERT_TRUE(engine::readWholeFile(path, text, 1024));
    EXPECT_EQ(text, "second");
    // The same string is used for both reads, so readWholeFile must replace its contents:
    // appending would give "secondfirst".
    ASSERT_TRUE(engine::readWholeFile(path + ".bak", text, 1024));
    EXPECT_EQ(text, "first");
}

TEST(AtomicFile, FailedWriteLeavesOldFile) {
    const TempFolder folder("quillfire_atomic");
    const std::string path = (folder.path() / "save.dat").string();
    const std::string backup = path + ".bak";
    ASSERT_TRUE(engine::writeFileAtomically(path, "first"));
    ASSERT_TRUE(engine::writeFileAtomically(path, "second", nullptr, backup));
    // A folder with something in it stands where the temporary file beside the save goes, so
    // the new bytes have nowhere to be written.
    std::filesystem::create_directories(path + ".tmp/kept");
    std::string error;
    EXPECT_FALSE(engine::writeFileAtomically(path, "third", &error, backup));
    // The message has to name the temporary path, which is where the write was blocked, and not
    // just the save file.
    EXPECT_NE(error.find(path + ".tmp"), std::string::npos) << error;
    std::string text;
    ASSERT_TRUE(engine::readWholeFile(path, text, 1024));
    EXPECT_EQ(text, "second");
    // The backup must still hold "first". Had the failed call refreshed it before writing the new
    // bytes, it would now hold "second".
    ASSERT_TRUE(engine::readWholeFile(backup, text, 1024));
    EXPECT_EQ(text, "first");
    EXPECT_TRUE(std::filesystem::is_directory(path + ".tmp/kept"));
}

TEST(AtomicFile, WriteIntoAMissingFolderFails) {
    const TempFolder folder("quillfire_atomic");
    const std::filesystem::path missing = folder.path() / "missing";
    std::string error;
    EXPECT_FALSE(engine::writeFileAtomically((missing / "save.dat").string(), "x", &error));
    EXPECT_FALSE(error.empty());
    // A failed write must not leave the folder behind either, so the writer may not create missing
    // parents.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
