#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"
#include "support/temp_folder.h"

namespace {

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
    engine::Prefs::reload();
    EXPECT_FALSE(engine::Prefs::hasKey("IsBgmMuted"));
}

TEST(Paths, DataPathHasNoTrailingSeparator) {
    const TempFolder folder("quillfire_data");
    engine::Paths::setPersistentDataPath(folder.path().string() + "/");
    EXPECT_NE(engine::Paths::persistentDataPath().back(), '/');
}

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
    EXPECT_NE(error.find(path + ".tmp"), std::string::npos) << error;
    std::string text;
    ASSERT_TRUE(engine::readWholeFile(path, text, 1024));
    EXPECT_EQ(text, "second");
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
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
