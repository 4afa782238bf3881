/*
 * Checks how SoundManager's requests turn into voices on the sound player's three outputs: music,
 * effects and positional sources. The tests build a player with the fixture, send requests through
 * the static managers, step time with advance() and read the recorded voices. Music keeps one
 * track at a time, effects overlap, and a positional sound needs a free source. Further tests
 * cover a second player, scene changes, a player that is gone and a plugged-in sink that takes the
 * requests instead.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "game/app/effects_manager.h"
#include "game/app/game_manager.h"
#include "game/app/play_sound_component.h"
#include "game/stage/world_stage_manager.h"
#include "sound_test_fixture.h"
#include "support/feedback_recorder.h"

namespace {

// One pair of music requests: start the first, wait, stop it if asked, then request the second.
// The wait is in game time, so 30 seconds cost only frames.
struct MusicCase {
    const char* name;
    EnumSound first;
    bool firstLoops;
    double secondsBetween;
    bool stopBetween;
    EnumSound second;
    bool restarts;  // the second request starts a new voice
    friend void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.name; }
};

class MusicChannelTest : public SoundTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicChannelTest, RequestingMusicRestartsOnlyWhenTheTrackIsNotAlreadyPlaying) {
    const MusicCase& c = GetParam();
    SoundComponent* sound = makeSoundPlayer();
    SoundManager::PlayBgm(c.first, c.firstLoops);
    advance(c.secondsBetween);
    if (c.stopBetween) SoundManager::StopBgm();
    SoundManager::PlayBgm(c.second, true);

    const std::string firstFile = std::string(EnumSoundName(c.first)) + ".wav";
    const std::string secondFile = std::string(EnumSoundName(c.second)) + ".wav";
    if (c.first == c.second) {
        // Each start leaves its own record, so two voices mean the track was started again and one
        // means the second request was ignored.
        EXPECT_EQ(voicesOf(firstFile).size(), c.restarts ? 2u : 1u);
    } else {
        ASSERT_EQ(voicesOf(firstFile).size(), 1u);
        EXPECT_TRUE(voicesOf(firstFile)[0].stopped) << "the old track keeps sounding under the new one";
        ASSERT_EQ(voicesOf(secondFile).size(), 1u);
    }
    EXPECT_TRUE(sound->BgmSource()->isPlaying());
    // The second request always asks for a loop, so the newest voice must loop even where the
    // first did not, as with BgmWin.
    EXPECT_TRUE(voicesOf(secondFile).back().loop);
    EXPECT_TRUE(errors.empty());
}

// The restarts flag is read only when both tracks are the same, so it has no effect on OtherTrack.
// For SameTrackAfterItEnded the first request does not loop and the wait outlasts the clip, so
// asking again must start a second voice.
INSTANTIATE_TEST_SUITE_P(
    Music, MusicChannelTest,
    ::testing::Values(MusicCase{"SameTrackPlaying", EnumSound::BgmBoss, true, 2.0, false, EnumSound::BgmBoss, false},
                      MusicCase{"OtherTrack", EnumSound::BgmWorld1, true, 0.5, false, EnumSound::BgmWorld2, true},
                      MusicCase{"SameTrackAfterItEnded", EnumSound::BgmWin, false, 30.0, false, EnumSound::BgmWin, true},
                      MusicCase{"SameTrackAfterStop", EnumSound::BgmBoss, true, 0.5, true, EnumSound::BgmBoss, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, EffectsOverlapOnTheOneEffectsChannel) {
    makeSoundPlayer();
    SoundManager::PlaySfx(EnumSound::SfxGainCoin);
    SoundManager::PlaySfx(EnumSound::SfxGainCoin);
    SoundManager::PlaySfx(EnumSound::SfxClick);
    EXPECT_EQ(voicesOf("SfxGainCoin.wav").size(), 2u);
    // Two coins and one click, all three sounding together: a new effect does not cut off the one
    // before it, even with the same clip.
    EXPECT_EQ(playingVoices(), 3);
    for (const auto& v : voicesOf("SfxGainCoin.wav")) EXPECT_FALSE(v.loop);
}

TEST_F(SoundTest, PositionalSoundTakesTheFirstFreePlayerAtTheTargetAndIsDroppedWhenAllAreBusy) {
    SoundComponent* sound = makeSoundPlayer(3);
    engine::Entity* holder = sound->Sfx3DHolder();
    std::vector<engine::Entity*> targets;
    for (int i = 0; i < 4; ++i) {
        targets.push_back(runtime->createEntity("Target " + std::to_string(i)));
        // The targets stand at x = 2, 4, 6 and 8, so a player's position tells which target it was
        // given.
        targets.back()->setPosition({2.0f * (i + 1), -1.0f});
    }
    for (int i = 0; i < 3; ++i) SoundManager::Play3DSfx(EnumSound::SfxExplosion, targets[i]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(holder->child(i)->position(), targets[i]->position()) << "player " << i;

    // The fourth request finds all three players busy. It starts no voice, moves no player and
    // logs nothing: running out of players is a normal case, not an error.
    SoundManager::Play3DSfx(EnumSound::SfxSpring, targets[3]);
    EXPECT_TRUE(voicesOf("SfxSpring.wav").empty());
    for (int i = 0; i < 3; ++i) EXPECT_NE(holder->child(i)->position(), targets[3]->position());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());

    advance(5.0);  // every explosion has ended: the first player is free again
    // The first player moves from x = 2 to x = 8, which shows that the search starts again from
    // the first child.
    SoundManager::Play3DSfx(EnumSound::SfxSpring, targets[3]);
    EXPECT_EQ(voicesOf("SfxSpring.wav").size(), 1u);
    EXPECT_EQ(holder->child(0)->position(), targets[3]->position());
}

TEST_F(SoundTest, PositionalPlayersSkipAnInactivePlayerAndANullTargetIsReported) {
    SoundComponent* sound = makeSoundPlayer(2);
    // Although it plays nothing, the inactive first child does not count as free, so the sound
    // goes to the second.
    sound->Sfx3DHolder()->child(0)->setActive(false);
    engine::Entity* target = runtime->createEntity("Target");
    target->setPosition({3, 3});
    SoundManager::Play3DSfx(EnumSound::SfxSave, target);
    EXPECT_EQ(voicesOf("SfxSave.wav").size(), 1u);
    EXPECT_EQ(sound->Sfx3DHolder()->child(1)->position(), target->position());

    SoundManager::Play3DSfx(EnumSound::SfxSave, nullptr);
    // Still one voice, the one from before: the request with a null target starts nothing and
    // leaves a single error.
    EXPECT_EQ(voicesOf("SfxSave.wav").size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SoundTest, SecondSoundPlayerRemovesItselfAndTheFirstKeepsServing) {
    SoundComponent* first = makeSoundPlayer();
    SoundComponent* second = makeSoundPlayer();
    EXPECT_EQ(SoundComponent::Instance(), first);
    // Only queued at this point, so the pointer may still be read. After the frames below, second
    // must not be used.
    EXPECT_TRUE(second->entity().destroyQueued());
    advance(0.1);
    SoundManager::PlaySfx(EnumSound::SfxClick);
    EXPECT_EQ(voicesOf("SfxClick.wav").size(), 1u);
    EXPECT_TRUE(first->SfxSource()->isPlaying());
    EXPECT_TRUE(first->entity().persistent());
}

TEST_F(SoundTest, MusicPlaysOnAcrossSceneLoadsAndTheNextScenesPlayerRemovesItself) {
    // Both scenes carry the same player template, so loading the second one brings a rival for the
    // player that is already there.
    const nlohmann::json scene = {{"entities", {{{"template", "SoundPlayer"}, {"name", "Sound Player"}}}}};
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson("First", scene));
    advance(0.05);
    SoundComponent* first = SoundComponent::Instance();
    ASSERT_NE(first, nullptr);
    SoundManager::PlayBgm(EnumSound::BgmBoss, true);

    ASSERT_TRUE(runtime->scenes().loadSceneFromJson("Second", scene));
    advance(0.5);
    EXPECT_EQ(SoundComponent::Instance(), first);
    int players = 0;
    // Looks at root entities only, which is where the scene puts its player. Finding one means the
    // newcomer has gone.
    for (const auto& root : runtime->roots()) players += root->getComponent<SoundComponent>() ? 1 : 0;
    EXPECT_EQ(players, 1);
    SoundManager::PlayBgm(EnumSound::BgmBoss, true);
    // One voice in total, still not stopped: neither the scene load nor the repeated request
    // restarted the track.
    ASSERT_EQ(voicesOf("BgmBoss.wav").size(), 1u);
    EXPECT_FALSE(voicesOf("BgmBoss.wav")[0].stopped);
    EXPECT_TRUE(first->BgmSource()->isPlaying());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SoundTest, StageScreensSoundThroughThePlayerUntilItIsGone) {
    SoundComponent* sound = makeSoundPlayer();
    GameManager::SetCurrentWorld(1);
    GameManager::SetCurrentStage(2);
    WorldStageManager::PlayWorldMusic();
    ASSERT_EQ(voicesOf("BgmWorld1.wav").size(), 1u);
    EXPECT_TRUE(voicesOf("BgmWorld1.wav")[0].loop);

    // The destruction takes effect while frames run, hence the advance that follows.
    runtime->destroy(&sound->entity());
    advance(0.1);
    // Forgets the music started earlier, so an empty map below means that the second call started
    // nothing.
    voices.clear();
    EXPECT_NO_THROW(WorldStageManager::PlayWorldMusic());
    EXPECT_TRUE(voices.empty());
    EXPECT_TRUE(AnyLineContains(warnings, "BgmWorld1")) << "the dropped request is named";
}

// A plugged-in sink (the tests' recorder) takes every sound, music, effect and shake request in
// order, and the player hears none of them; the mute switches still reach the player.
TEST_F(SoundTest, APluggedInSinkTakesEveryRequestInsteadOfThePlayer) {
    SoundComponent* sound = makeSoundPlayer();
    engine::Entity* target = runtime->createEntity("Target");
    target->setPosition({2, 1});
    {
        // Plugs itself in for this block only; leaving the block hands the requests back to the
        // player.
        FeedbackRecorder recorder;
        SoundManager::PlaySfx(EnumSound::SfxClick);
        SoundManager::Play3DSfx(EnumSound::SfxSpring, target);
        SoundManager::PlayBgm(EnumSound::BgmBoss, true);
        SoundManager::StopBgm();
        EffectsManager::ShowEffect(EnumEffects::Explosion, target);
        EffectsManager::Shake(EffectsManager::ExplosionShake);
        SoundManager::ToggleBgmMute();

        // Seven calls but six entries, because the mute toggle does not go through the sink. Its
        // effect shows on the player's music source instead.
        EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"sfx SfxClick", "sfx SfxSpring at Target", "music BgmBoss looped",
                                                              "music stopped", "effect Explosion at Target", "shake 0.30"}));
        // Entry 1 is the positional sound, the second request made above.
        EXPECT_EQ(recorder.events[1].at, target->position());
        EXPECT_TRUE(voices.empty());
        EXPECT_TRUE(sound->BgmSource()->mute);
    }
    EXPECT_EQ(FeedbackSink::Get(), nullptr) << "the recorder unplugs itself";
    SoundManager::PlaySfx(EnumSound::SfxClick);
    // Exactly one voice: the click made while the recorder was plugged in was not kept back and
    // played later.
    EXPECT_EQ(voicesOf("SfxClick.wav").size(), 1u);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SoundTest, RequestsWithoutALiveSoundPlayerAreDroppedAndReportedOnce) {
    SoundComponent* sound = makeSoundPlayer();
    runtime->destroy(&sound->entity());
    advance(0.1);
    voices.clear();
    engine::Entity* target = runtime->createEntity("Target");
    SoundManager::PlaySfx(EnumSound::SfxClick);
    SoundManager::PlayBgm(EnumSound::BgmBoss, true);
    SoundManager::Play3DSfx(EnumSound::SfxSpring, target);
    SoundManager::StopBgm();
    EXPECT_TRUE(voices.empty());
    // Four requests, StopBgm included, give one warning, so a missing player does not flood the
    // log.
    EXPECT_EQ(warnings.size(), 1u);

    makeSoundPlayer();  // a new player serves again
    SoundManager::PlaySfx(EnumSound::SfxClick);
    EXPECT_EQ(voicesOf("SfxClick.wav").size(), 1u);
}

TEST_F(SoundTest, PlaySoundComponentPlaysItsSoundAtItsEntityOnTheAnimationEvent) {
    SoundComponent* sound = makeSoundPlayer(1);
    engine::Entity* lamp = runtime->createEntity("Lamp");
    lamp->setPosition({-4, 2});
    auto* play = lamp->addComponent<PlaySoundComponent>();
    play->enumSound = EnumSound::SfxLightning;
    // An event of another name is refused and plays nothing; the return value tells whether the
    // event was handled.
    EXPECT_FALSE(play->onAnimationEvent("Footstep"));
    EXPECT_TRUE(voices.empty());
    EXPECT_TRUE(play->onAnimationEvent("PlaySound"));
    EXPECT_EQ(voicesOf("SfxLightning.wav").size(), 1u);
    // The positional player was moved to the lamp, so the sound comes from the entity that holds
    // the component.
    EXPECT_EQ(sound->Sfx3DHolder()->child(0)->position(), lamp->position());
}

}  // namespace
