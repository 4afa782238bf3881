/*
 * Plays the game's sounds one by one through a device backend and checks that the matching channel
 * reports each as playing.
 */
#include <gtest/gtest.h>

#include "sound_test_fixture.h"
#include "support/dummy_audio_device.h"

namespace {

// Every sound of the game, through the registry, the packaged clip and the device backend
// (SDL's dummy driver mixes without a sound card).
TEST_F(SoundTest, EverySoundPlaysThroughTheDeviceBackendOnItsChannel) {
    std::string error;
    auto device = OpenDummyAudioDevice(&error);
    if (!device) return ReportNoAudioDevice(error);
    // Replaces the recording backend of the fixture, so the voices map stays empty in this test.
    engine::Audio::setBackend(std::move(device));
    ASSERT_FALSE(engine::Audio::isSilent());

    // A single positional player, so child(0) is sure to be the one that takes the sound.
    SoundComponent* sound = makeSoundPlayer(1);
    engine::Entity* target = runtime->createEntity("Target");
    // Walks the enum from 0 until a value has no name, so an added sound is covered without a
    // change here as long as the values have no gaps.
    for (int i = 0; !EnumSoundName(static_cast<EnumSound>(i)).empty(); ++i) {
        const auto id = static_cast<EnumSound>(i);
        const std::string name(EnumSoundName(id));
        SCOPED_TRACE(name);
        if (name.starts_with("Bgm")) {
            SoundManager::PlayBgm(id, true);
            EXPECT_TRUE(sound->BgmSource()->isPlaying());
            SoundManager::StopBgm();
            EXPECT_FALSE(sound->BgmSource()->isPlaying());
        } else {
            SoundManager::PlaySfx(id);
            EXPECT_TRUE(sound->SfxSource()->isPlaying());
            sound->SfxSource()->stop();
            SoundManager::Play3DSfx(id, target);
            EXPECT_TRUE(sound->Sfx3DHolder()->child(0)->getComponent<engine::AudioSource>()->isPlaying());
            // Frees the only positional player; while it is busy the next positional request would
            // be dropped.
            sound->Sfx3DHolder()->child(0)->getComponent<engine::AudioSource>()->stop();
        }
    }
    // The streamed front() is evaluated only when the check fails, that is, when the list has an
    // entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
