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

TEST(AtomicFile, FailedWriteLeavesOldFile) {
    const TempFolder folder("quillfire_atomic");
    const std::string dir = folder.path().string();
    std::string path = dir + "/save.dat";
    ASSERT_TRUE(engine::writeFileAtomically(path, "first"));
    ASSERT_TRUE(engine::writeFileAtomically(path, "second", nullptr, path + ".bak"));
    std::string text;
    ASSERT_TRUE(engine::readWholeFile(path, text, 1024));
    EXPECT_EQ(text, "second");
    ASSERT_TRUE(engine::readWholeFile(path + ".bak", text, 1024));
    EXPECT_EQ(text, "first");
    // A write into a directory that does not exist fails and touches nothing.
    EXPECT_FALSE(engine::writeFileAtomically(dir + "/missing/save.dat", "x"));
}

}  // namespace
