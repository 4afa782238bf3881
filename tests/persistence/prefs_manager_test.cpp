/*
 * Checks the typed preference helpers on top of engine::Prefs: defaults for absent keys, booleans
 * kept as integers, and values that last across a reload. Each test works in a temporary directory
 * of its own. Calling engine::Prefs::reload stands in for a restart, so what is read after it must
 * have been stored.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "game/app/constants_manager.h"
#include "game/persistence/prefs_manager.h"
#include "support/temp_game_dir.h"

namespace {

class PrefsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is put in place before the reload, so that the preferences start from it
        // and not from values an earlier test left in memory.
        gameDir_.emplace("quillfire-prefs", TempGameDir::Layout::OneFolder);
        engine::Prefs::reload();
    }
    void TearDown() override { gameDir_.reset(); }
    std::optional<TempGameDir> gameDir_;
};

TEST_F(PrefsManagerTest, AbsentKeysGiveTheCallersDefaultAndStoreNothing) {
    EXPECT_FALSE(PrefsManager::LoadBool(ConstantsManager::IsBgmMuted, false));
    EXPECT_FALSE(PrefsManager::LoadBool(ConstantsManager::IsSfxMuted, false));
    EXPECT_FALSE(PrefsManager::LoadBool(ConstantsManager::HasChoseGraphics, false));
    // The parallax layers ask with true and the graphics window with false.
    EXPECT_TRUE(PrefsManager::LoadBool(ConstantsManager::IsGraphicsHigh, true));
    EXPECT_FALSE(PrefsManager::LoadBool(ConstantsManager::IsGraphicsHigh, false));
    EXPECT_EQ(PrefsManager::LoadInt("Count", 7), 7);
    EXPECT_EQ(PrefsManager::LoadFloat("Volume", 0.25f), 0.25f);
    EXPECT_EQ(PrefsManager::LoadString("Name", "none"), "none");

    // Loading with a default must not store that default. If it did, the first caller's choice
    // would win, and the two callers of IsGraphicsHigh could no longer pass different ones.
    for (const char* key : {ConstantsManager::IsBgmMuted, ConstantsManager::IsSfxMuted, ConstantsManager::IsGraphicsHigh,
                            ConstantsManager::HasChoseGraphics, "Count", "Volume", "Name"}) {
        EXPECT_FALSE(engine::Prefs::hasKey(key)) << key;
    }
}

TEST_F(PrefsManagerTest, BooleansAreStoredAsOneAndZeroAndAnyOtherIntegerIsTrue) {
    PrefsManager::SaveBool(ConstantsManager::IsSfxMuted, true);
    // The default of -1 is neither of the stored forms, so reading 1 or 0 proves that the key is
    // present and shows its raw value.
    EXPECT_EQ(PrefsManager::LoadInt(ConstantsManager::IsSfxMuted, -1), 1);
    PrefsManager::SaveBool(ConstantsManager::IsSfxMuted, false);
    EXPECT_EQ(PrefsManager::LoadInt(ConstantsManager::IsSfxMuted, -1), 0);
    EXPECT_FALSE(PrefsManager::LoadBool(ConstantsManager::IsSfxMuted, true));
    // A boolean is true for any integer other than 0, so -3 reads as true even though SaveBool
    // writes only 1 or 0.
    PrefsManager::SaveInt(ConstantsManager::IsSfxMuted, -3);
    EXPECT_TRUE(PrefsManager::LoadBool(ConstantsManager::IsSfxMuted, false));
}

TEST_F(PrefsManagerTest, TogglingMusicTwiceReturnsItToZero) {
    // The absent key reads as false, so the first pass stores 1; the second reads true and stores
    // 0. The key stays present with 0 and is not removed.
    for (int i = 0; i < 2; ++i) {
        PrefsManager::SaveBool(ConstantsManager::IsBgmMuted, !PrefsManager::LoadBool(ConstantsManager::IsBgmMuted, false));
    }
    EXPECT_EQ(PrefsManager::LoadInt(ConstantsManager::IsBgmMuted, -1), 0);
}

TEST_F(PrefsManagerTest, ValuesSurviveARestart) {
    PrefsManager::SaveInt("Count", 12);
    PrefsManager::SaveFloat("Volume", 0.5f);
    PrefsManager::SaveString("Name", "Quill");
    PrefsManager::SaveBool(ConstantsManager::HasChoseGraphics, true);
    engine::Prefs::reload();
    EXPECT_EQ(PrefsManager::LoadInt("Count", 0), 12);
    // 0.25 and 0.5 are exact in binary, so the float checks here can use plain equality.
    EXPECT_EQ(PrefsManager::LoadFloat("Volume", 0.0f), 0.5f);
    EXPECT_EQ(PrefsManager::LoadString("Name", ""), "Quill");
    EXPECT_TRUE(PrefsManager::LoadBool(ConstantsManager::HasChoseGraphics, false));
}

TEST_F(PrefsManagerTest, AfterAClearEveryKeyReadsItsDefault) {
    // Each value saved here differs from the default asked for below, so a key that outlived the
    // clear would be noticed.
    PrefsManager::SaveBool(ConstantsManager::IsBgmMuted, true);
    PrefsManager::SaveBool(ConstantsManager::IsSfxMuted, true);
    PrefsManager::SaveBool(ConstantsManager::IsGraphicsHigh, false);
    PrefsManager::SaveBool(ConstantsManager::HasChoseGraphics, true);
    PrefsManager::SaveString("Name", "Quill");

    PrefsManager::ClearPrefsData();
    // Reloading after the clear shows that the removal reached the stored preferences and not just
    // the copy in memory.
    engine::Prefs::reload();

    EXPECT_FALSE(PrefsManager::LoadBool(ConstantsManager::IsBgmMuted, false));
    EXPECT_FALSE(PrefsManager::LoadBool(ConstantsManager::IsSfxMuted, false));
    EXPECT_TRUE(PrefsManager::LoadBool(ConstantsManager::IsGraphicsHigh, true));
    EXPECT_FALSE(PrefsManager::LoadBool(ConstantsManager::HasChoseGraphics, false));
    EXPECT_EQ(PrefsManager::LoadString("Name", "none"), "none");
}

}  // namespace
