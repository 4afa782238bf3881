/*
 * Checks the two mute switches, music and effects, from the toggle through the stored preference
 * to the audio sources and the volume of their voices. The parameterized tests run the same steps
 * for both switches, with ToggleCase naming the functions and the preference key. Others cover
 * sounds started while muted, a track already playing, and a switch toggled before any sound
 * player exists.
 */
#include <gtest/gtest.h>

#include "game/app/constants_manager.h"
#include "game/persistence/prefs_manager.h"
#include "sound_test_fixture.h"

namespace {

// True for a holder without children, so the result means something only when the player was made
// with positional sources, as makeSoundPlayer() does by default.
bool allPositionalMuted(SoundComponent* sound, bool muted) {
    for (const auto& child : sound->Sfx3DHolder()->children()) {
        if (child->getComponent<engine::AudioSource>()->mute != muted) return false;
    }
    return true;
}

// Holds plain function pointers, which works because the toggles are static. PrintTo makes gtest
// show the case name instead of raw bytes.
struct ToggleCase {
    const char* name;
    const char* key;
    void (*toggle)();
    bool (*isMuted)();
    bool music;  // the switch silences the music channel, otherwise the effects
    friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class MuteToggleTest : public SoundTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(MuteToggleTest, ToggleStoresTheNegationAppliesItAndTwiceRestoresTheFirstState) {
    const ToggleCase& c = GetParam();
    SoundComponent* sound = makeSoundPlayer();
    // Three frames at 60 per second, to let the new player settle before its state is read.
    advance(0.05);
    engine::AudioSource* channel = c.music ? sound->BgmSource() : sound->SfxSource();
    engine::AudioSource* other = c.music ? sound->SfxSource() : sound->BgmSource();
    ASSERT_FALSE(c.isMuted());

    c.toggle();
    EXPECT_TRUE(c.isMuted());
    // The fallback is the opposite of the expected value, so a key that was never stored fails the
    // check. The second toggle below uses true for the same reason.
    EXPECT_TRUE(PrefsManager::LoadBool(c.key, false));
    EXPECT_TRUE(channel->mute);
    EXPECT_FALSE(other->mute);
    EXPECT_TRUE(allPositionalMuted(sound, !c.music)) << "the effects switch silences the positional players too";

    c.toggle();
    EXPECT_FALSE(c.isMuted());
    EXPECT_FALSE(PrefsManager::LoadBool(c.key, true));
    EXPECT_FALSE(channel->mute);
    EXPECT_TRUE(allPositionalMuted(sound, false));
}

TEST_P(MuteToggleTest, ToggledSwitchPersistsIntoTheNextRun) {
    const ToggleCase& c = GetParam();
    makeSoundPlayer();
    advance(0.05);
    c.toggle();

    // The next run: a fresh world reading the preference file again.
    runtime.reset();
    // Drops the values held in memory, so that the switch can only come from the file.
    engine::Prefs::reload();
    runtime = std::make_unique<engine::Runtime>();
    runtime->createEntity("Game Resources")->addComponent<GameResourceComponent>();
    SoundComponent* sound = makeSoundPlayer();
    advance(0.05);
    EXPECT_TRUE(c.isMuted());
    EXPECT_EQ(sound->BgmSource()->mute, c.music);
    EXPECT_EQ(sound->SfxSource()->mute, !c.music);
    EXPECT_TRUE(allPositionalMuted(sound, !c.music));
}

// Yields one test per switch, with the case name as suffix. The last field says which channel must
// fall silent: true for music, false for the effects and positional sources.
INSTANTIATE_TEST_SUITE_P(
    Switches, MuteToggleTest,
    ::testing::Values(ToggleCase{"Music", ConstantsManager::IsBgmMuted, &SoundManager::ToggleBgmMute, &SoundManager::IsBgmMuted, true},
                      ToggleCase{"Effects", ConstantsManager::IsSfxMuted, &SoundManager::ToggleSfxMute, &SoundManager::IsSfxMuted, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, MutedEffectsStillOccupyTheirVoicesAtZeroVolume) {
    makeSoundPlayer(1);
    advance(0.05);
    SoundManager::ToggleSfxMute();
    engine::Entity* target = runtime->createEntity("Target");
    SoundManager::PlaySfx(EnumSound::SfxClick);
    SoundManager::Play3DSfx(EnumSound::SfxSpring, target);
    // Fatal, because the checks below index the first entry.
    ASSERT_EQ(voicesOf("SfxClick.wav").size(), 1u);
    ASSERT_EQ(voicesOf("SfxSpring.wav").size(), 1u);
    EXPECT_EQ(voicesOf("SfxClick.wav")[0].mix.volume, 0.0f);
    EXPECT_EQ(voicesOf("SfxSpring.wav")[0].mix.volume, 0.0f);
}

TEST_F(SoundTest, MusicSwitchSilencesTheTrackAlreadyPlaying) {
    SoundComponent* sound = makeSoundPlayer();
    SoundManager::PlayBgm(EnumSound::BgmBoss, true);
    advance(0.5);
    SoundManager::ToggleBgmMute();
    advance(0.05);
    ASSERT_EQ(voicesOf("BgmBoss.wav").size(), 1u);
    // The recorder keeps the latest mix of a voice, so this is the volume after the toggle and not
    // the one the track started with.
    EXPECT_EQ(voicesOf("BgmBoss.wav")[0].mix.volume, 0.0f);
    EXPECT_TRUE(sound->BgmSource()->isPlaying());
}

TEST_F(SoundTest, ToggleWithoutASoundPlayerStillStoresTheSwitch) {
    // No player exists yet, so only the preference can change; the player made below must pick it
    // up by itself.
    SoundManager::ToggleSfxMute();
    EXPECT_TRUE(SoundManager::IsSfxMuted());
    SoundComponent* sound = makeSoundPlayer();
    advance(0.05);
    EXPECT_TRUE(sound->SfxSource()->mute);
}

}  // namespace
