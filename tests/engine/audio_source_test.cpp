/*
 * Checks sources, one-shots, positional mixing and the music channel by playing generated WAV
 * clips from a temporary assets folder. A sound goes from an AudioSource or the music channel
 * through Audio to the installed backend, which answers with a voice id. Timing tests keep the
 * silent backend from SetUp and step frames, while tests about volumes and voices call record()
 * first and read its map. Audio is reached through static calls, so SetUp and TearDown put its
 * backend, clips and listener in order around each test.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/paths.h"
#include "engine/scene/scene_manager.h"
#include "engine_fixture.h"
#include "support/dummy_audio_device.h"
#include "support/temp_folder.h"

using engine::Audio;
using engine::AudioSource;
using engine::VoiceId;
using engine::VoiceMix;

namespace {

// A backend that remembers what it was told; voices play until stopped or finished().
class RecordingBackend : public engine::AudioBackend {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        VoiceMix mix;
        bool playing = true;
    };
    const char* name() const override { return "recording"; }
    bool silent() const override { return false; }
    bool prepare(const engine::AudioClip& clip) override {
        // A new name starts at 0 in the map, so the value is the number of prepare calls for that
        // clip on this backend.
        ++prepared[clip.name];
        return true;
    }
    VoiceId play(const engine::AudioClip& clip, bool loop, VoiceMix mix) override {
        // Ids count up from 1, so voices[1] in the tests is the first sound started after
        // record(). Stopped voices keep their entry, which makes voices.size() the number of
        // starts and playingCount() the number still sounding.
        voices[++last] = Voice{clip.name, loop, mix, true};
        return last;
    }
    void setMix(VoiceId id, VoiceMix mix) override {
        // Looked up with find, because operator[] would add an empty voice for an unknown id and
        // that voice would count as playing.
        if (auto it = voices.find(id); it != voices.end()) it->second.mix = mix;
    }
    void stop(VoiceId id) override {
        if (auto it = voices.find(id); it != voices.end()) it->second.playing = false;
    }
    bool isPlaying(VoiceId id) const override {
        auto it = voices.find(id);
        return it != voices.end() && it->second.playing;
    }
    void stopAll() override {
        for (auto& [id, v] : voices) v.playing = false;
    }
    int playingCount() const {
        int n = 0;
        for (const auto& [id, v] : voices) n += v.playing ? 1 : 0;
        return n;
    }
    std::map<VoiceId, Voice> voices;
    std::map<std::string, int> prepared;
    VoiceId last = 0;
};

// A valid PCM WAVE file header with `seconds` of 16-bit mono silence at 8000 Hz.
std::string wav(float seconds) {
    const std::uint32_t rate = 8000, byteRate = rate * 2;
    // At 16000 bytes a second, 0.5 s gives 8000 data bytes. The clip's length in the tests comes
    // from this size alone, as the samples are all zero.
    const auto dataBytes = static_cast<std::uint32_t>(seconds * static_cast<float>(byteRate));
    std::string b;
    // WAVE numbers are stored lowest byte first; shifting the bytes out one by one gives that
    // order on any host.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
    b += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: the 44-byte header less 8 is 36, plus the
    // data.
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    // Format tag 1 means PCM. It lands at bytes 20 and 21, which the device test overwrites to
    // make an unknown encoding.
    u16(1);
    u16(1);
    u32(rate);
    u32(byteRate);
    u16(2);
    u16(16);
    b += "data";
    u32(dataBytes);
    b.append(dataBytes, '\0');
    return b;
}

}  // namespace

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assetsFolder.emplace("quillfire_audio");
        assets = assetsFolder->path();
        std::filesystem::create_directories(assets / "audio/sfx");
        std::filesystem::create_directories(assets / "audio/music");
        engine::Paths::setAssetsPath(assets.string());
        writeClip("audio/sfx/Shot.wav", 0.5f);
        writeClip("audio/sfx/Blast.wav", 1.0f);
        writeClip("audio/music/Theme.wav", 2.0f);
        writeClip("audio/music/Boss.wav", 2.0f);
        Audio::clearClips();
        // Silence is the default, so a test needs no sound card and clip ends follow the game
        // clock.
        Audio::setBackend(engine::makeSilentAudioBackend());
        Audio::setListenerPosition({0, 0});
    }
    void TearDown() override {
        EngineTest::TearDown();  // sources stop before the backend goes
        Audio::stopMusic();
        Audio::shutdown();
        Audio::clearClips();
        engine::Paths::reset();
        // The folder is deleted last, once the clips are cleared and the assets path no longer
        // points into it.
        assetsFolder.reset();
    }
    void writeClip(const std::string& relative, float seconds) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a source can ask for it. Binary mode keeps newline bytes from being
        // translated.
        std::ofstream(assets / relative, std::ios::binary) << wav(seconds);
    }
    RecordingBackend& record() {
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move, since the pointer is empty afterwards. Audio owns the object from
        // then on, so the reference must not be used once another backend is installed.
        RecordingBackend& ref = *backend;
        Audio::setBackend(std::move(backend));
        return ref;
    }
    AudioSource* source(const std::string& clip = "Shot") {
        // The runtime owns the entity and its component; the returned pointer is good only while
        // that entity lives.
        auto* s = runtime->createEntity("Speaker")->addComponent<AudioSource>();
        s->setClip(clip);
        return s;
    }
    std::optional<TempFolder> assetsFolder;
    std::filesystem::path assets;
};

TEST_F(AudioTest, SilentPlaybackLastsTheClipsLengthInGameTime) {
    ASSERT_TRUE(Audio::isSilent());
    AudioSource* s = source("Shot");  // 0.5 s
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // At 60 frames a second 0.5 s is 30 frames. The checks fall at 29 and 31, so rounding on the
    // 30th cannot decide the result.
    frames(29);
    EXPECT_TRUE(s->isPlaying());
    frames(2);
    EXPECT_FALSE(s->isPlaying());

    // Looped: until stopped.
    s->setLoop(true);
    s->play();
    frames(600);
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());

    // A paused game holds the sound where it is.
    s->setLoop(false);
    s->play();
    engine::Time::setTimeScale(0.0f);
    frames(120);
    EXPECT_TRUE(s->isPlaying());
    engine::Time::setTimeScale(1.0f);
    // The 120 frames at time scale 0 used up none of the clip, so the whole 0.5 s is still to run
    // and 31 frames finish it.
    frames(31);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndCountAsPlaying) {
    AudioSource* s = source("Shot");
    s->playOneShot("Blast");  // 1 s
    frames(30);
    s->playOneShot("Shot");  // 0.5 s, over the first
    s->playOneShot("Shot");
    // Blast runs over frames 0 to 60 and both shots over 30 to 60, so by frame 65 nothing is left.
    frames(35);  // all three have ended
    EXPECT_FALSE(s->isPlaying());

    s->playOneShot("Blast");
    frames(10);
    s->play();  // the main clip does not cut the one-shot
    // Counted from the start of Blast, the main clip runs from frame 10 to 40 and Blast until 60.
    // At frame 50 only the one-shot can make isPlaying() true, and 11 more frames pass its end.
    frames(40);  // main clip over (0.5 s), one-shot still going
    EXPECT_TRUE(s->isPlaying());
    frames(11);
    EXPECT_FALSE(s->isPlaying());

    s->playOneShot("Blast");
    s->play();
    s->stop();  // stops one-shots as well
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, TheBackendHearsEveryOverlappingVoiceWithItsVolume) {
    RecordingBackend& b = record();
    AudioSource* s = source("Shot");
    s->setVolume(0.8f);
    s->playOneShot("Blast", 0.5f);
    s->playOneShot("Blast");
    s->play();
    ASSERT_EQ(b.playingCount(), 3);
    // A one-shot's own volume multiplies the source's: 0.5 * 0.8 = 0.4. Voice 2 gave none and gets
    // the full 0.8.
    EXPECT_FLOAT_EQ(b.voices[1].mix.volume, 0.4f);
    EXPECT_FLOAT_EQ(b.voices[2].mix.volume, 0.8f);
    EXPECT_EQ(b.voices[3].clip, "Shot");

    // Mute keeps the voices going at no volume; unmuting brings their volumes back.
    s->setMute(true);
    // No frame has run since setMute, so the setter itself must pass the new mix to the running
    // voices.
    for (const auto& [id, v] : b.voices) EXPECT_FLOAT_EQ(v.mix.volume, 0.0f);
    EXPECT_TRUE(s->isPlaying());
    s->setMute(false);
    // Getting 0.4 back rather than 0.8 shows that a one-shot's own volume is remembered while
    // muted.
    EXPECT_FLOAT_EQ(b.voices[1].mix.volume, 0.4f);
    EXPECT_FLOAT_EQ(b.voices[3].mix.volume, 0.8f);
    s->mute = true;  // set directly, as scene code may: applied by the next frame
    frames(1);
    EXPECT_FLOAT_EQ(b.voices[2].mix.volume, 0.0f);

    // Changing the clip stops the main clip only; disabling the source stops everything.
    s->setClip("Blast");
    EXPECT_FALSE(b.voices[3].playing);
    EXPECT_TRUE(b.voices[1].playing);
    s->entity().setActive(false);
    EXPECT_EQ(b.playingCount(), 0);
    s->play();  // an inactive source plays nothing
    s->playOneShot("Shot");
    EXPECT_EQ(b.playingCount(), 0);
}

TEST_F(AudioTest, PositionalSoundsFadeAndPanWithDistanceFromTheListener) {
    struct Case {
        engine::Vec2 source;
        engine::Vec2 listener;
        float volume;
        float pan;
    };
    // Full volume within 1 unit, silent from 11.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 1.0f, 0.0f},     {{0.5f, 0}, {0, 0}, 1.0f, 0.5f / 11},
        {{6, 0}, {0, 0}, 0.5f, 6.0f / 11}, {{-6, 0}, {0, 0}, 0.5f, -6.0f / 11},
        {{0, 6}, {0, 0}, 0.5f, 0.0f},     {{16, 3}, {10, 3}, 0.5f, 6.0f / 11},
        {{11, 0}, {0, 0}, 0.0f, 1.0f},    {{-40, 0}, {0, 0}, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "source " << c.source.x << "," << c.source.y);
        Audio::setListenerPosition(c.listener);
        // Volume falls in a straight line between the two distances: at 6 units it is (11 - 6) /
        // (11 - 1) = 0.5. Pan is the horizontal offset over the maximum distance, 6 / 11 here,
        // held within -1 and 1, so a source straight above stays centred.
        const VoiceMix mix = Audio::spatialMix(c.source, 1.0f, 1.0f, 11.0f);
        EXPECT_NEAR(mix.volume, c.volume, 1e-5f);
        EXPECT_NEAR(mix.pan, c.pan, 1e-5f);
    }
    Audio::setListenerPosition({0, 0});
    // With equal distances the fade has no width, and dividing by max minus min would divide by
    // zero. At 3 units the sound is outside the edge of 2, at 1 unit inside it.
    EXPECT_FLOAT_EQ(Audio::spatialMix({3, 0}, 1.0f, 2.0f, 2.0f).volume, 0.0f);  // min = max: a hard edge
    EXPECT_FLOAT_EQ(Audio::spatialMix({1, 0}, 1.0f, 2.0f, 2.0f).volume, 1.0f);

    // A playing source follows the listener (the camera) and its own movement.
    RecordingBackend& b = record();
    AudioSource* s = source("Blast");
    s->spatial = true;
    s->minDistance = 1.0f;
    s->maxDistance = 11.0f;
    s->setLoop(true);
    s->entity().setPosition({6, 0});
    s->play();
    // Checked before any frame runs: the first mix handed to play() must already be positional, or
    // the sound would start at the wrong volume.
    EXPECT_NEAR(b.voices[1].mix.volume, 0.5f, 1e-5f);
    Audio::setListenerPosition({6, 0});
    frames(1);
    EXPECT_NEAR(b.voices[1].mix.volume, 1.0f, 1e-5f);
    s->entity().setPosition({-30, 0});
    frames(1);
    // The source is now 36 units from the listener, far past 11. Out of earshot means volume 0,
    // not a stopped voice, so a loop can be heard again on return.
    EXPECT_NEAR(b.voices[1].mix.volume, 0.0f, 1e-5f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, PoolOfPositionalPlayersFindsTheFirstIdleOne) {
    // Three players under a holder, each taking one sound: the pattern of positional effects.
    auto* holder = runtime->createEntity("Holder");
    std::vector<AudioSource*> players;
    for (int i = 0; i < 3; ++i) players.push_back(runtime->createEntity("P" + std::to_string(i), holder)->addComponent<AudioSource>());
    // Returns the index of the player used, or -1 when all are busy. It relies on isPlaying()
    // covering one-shots; otherwise player 0 would be picked each time.
    auto playAt = [&](float x) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (players[i]->isPlaying()) continue;
            players[i]->entity().setPosition({x, 0});
            players[i]->playOneShot("Shot");
            return static_cast<int>(i);
        }
        return -1;
    };
    EXPECT_EQ(playAt(1), 0);
    EXPECT_EQ(playAt(2), 1);
    EXPECT_EQ(playAt(3), 2);
    EXPECT_EQ(playAt(4), -1);  // all busy: dropped
    frames(31);
    EXPECT_EQ(playAt(5), 0);  // finished players are free again
}

TEST_F(AudioTest, MusicChannelKeepsOneTrackAndSwitchesClips) {
    RecordingBackend& b = record();
    Audio::playMusic("Theme", 0.6f);
    Audio::playMusic("Theme", 0.6f);  // already playing: not restarted
    // Stopped voices stay in the map, so a size of 1 proves the second call started nothing, not
    // even a voice that was stopped at once.
    ASSERT_EQ(b.voices.size(), 1u);
    EXPECT_TRUE(b.voices[1].loop);
    EXPECT_FLOAT_EQ(b.voices[1].mix.volume, 0.6f);
    Audio::setMusicMuted(true);
    EXPECT_FLOAT_EQ(b.voices[1].mix.volume, 0.0f);
    Audio::playMusic("Boss");
    EXPECT_FALSE(b.voices[1].playing);
    EXPECT_EQ(b.voices[2].clip, "Boss");
    EXPECT_FLOAT_EQ(b.voices[2].mix.volume, 0.0f);  // still muted
    EXPECT_EQ(Audio::musicClipName(), "Boss");
    Audio::setMusicMuted(false);
    // The mute belongs to the channel rather than to a voice: Boss started at 0 and now gets its
    // own volume, 1 by default.
    EXPECT_FLOAT_EQ(b.voices[2].mix.volume, 1.0f);
    Audio::stopMusic();
    EXPECT_FALSE(Audio::isMusicPlaying());
    EXPECT_EQ(b.playingCount(), 0);
}

TEST_F(AudioTest, BackendChoiceFallsBackToSilenceAndClipsFollowTheBackend) {
    Audio::init(true);
    EXPECT_TRUE(Audio::isSilent());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // With SDL's dummy driver chosen, asking for a real device must still end in the silent
    // backend.
    Audio::init(false);
    EXPECT_TRUE(Audio::isSilent());
    Audio::shutdown();
    EXPECT_TRUE(Audio::isSilent());  // still answers after shutdown

    // A source made on one backend keeps working after a swap: its clip is prepared again.
    AudioSource* s = source("Shot");
    RecordingBackend& first = record();
    s->play();
    EXPECT_EQ(first.prepared["Shot"], 1);
    s->play();
    // The second play reuses the prepared clip, so the count stays at 1.
    EXPECT_EQ(first.prepared["Shot"], 1);
    // This replaces the first backend, which is why its counts are read before this point.
    RecordingBackend& second = record();
    s->play();
    EXPECT_EQ(second.prepared["Shot"], 1);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, MissingClipsAreReportedOnceAndPlayNothing) {
    AudioSource* s = source("Nowhere");
    s->play();
    s->play();
    s->playOneShot("AlsoNowhere");
    s->playOneShot("../../etc/passwd");
    frames(2);
    EXPECT_FALSE(s->isPlaying());
    // Four plays give three errors: the two of Nowhere share one, and the other two names add one
    // each. A name that climbs out of the assets folder is treated as missing.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(AudioTest, SceneDataConfiguresASourceThatPlaysOnEnable) {
    ASSERT_TRUE(runtime->scenes().loadSceneFromJson(
        "Sound", nlohmann::json{{"entities", nlohmann::json::array({nlohmann::json{
                                                 {"name", "Waterfall"},
                                                 {"components", nlohmann::json::array({nlohmann::json{
                                                                    {"type", "AudioSource"}, {"clip", "Blast"}, {"loop", true},
                                                                    {"playOnEnable", true}, {"spatial", true}, {"volume", 0.5},
                                                                    {"minDistance", 2}, {"maxDistance", 8}}})}}})}}));
    auto* s = runtime->find("Waterfall")->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    // Nothing called play(), so the sound can only come from playOnEnable in the scene data.
    EXPECT_TRUE(s->isPlaying());
    // Five seconds against a clip of one: only the loop can keep it going.
    frames(300);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->maxDistance, 8.0f);
    s->entity().setActive(false);
    EXPECT_FALSE(s->isPlaying());
}

// SDL's dummy driver mixes without a sound card, so the device backend runs for real here.
TEST_F(AudioTest, DeviceBackendPlaysStopsAndGrowsItsVoicesOnTheDummyDriver) {
    std::string error;
    auto device = OpenDummyAudioDevice(&error);
    if (!device) return ReportNoAudioDevice(error);
    // The device runs in real time, so the clip is long enough that no voice ends by itself during
    // the checks.
    writeClip("audio/sfx/Long.wav", 30.0f);
    Audio::setBackend(std::move(device));
    ASSERT_FALSE(Audio::isSilent());

    AudioSource* s = source("Long");
    s->play();
    EXPECT_TRUE(s->isPlaying());
    s->setVolume(0.3f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());

    // More overlapping sounds than the device starts with voices for.
    std::vector<VoiceId> voices;
    auto clip = Audio::clip("Long");
    ASSERT_NE(clip, nullptr);
    for (int i = 0; i < 40; ++i) voices.push_back(Audio::play(*clip, false, VoiceMix{0.1f, -0.5f}));
    for (VoiceId v : voices) EXPECT_TRUE(Audio::backend().isPlaying(v));
    Audio::backend().stop(voices[3]);
    EXPECT_FALSE(Audio::backend().isPlaying(voices[3]));
    const VoiceId reuse = Audio::play(*clip, true, VoiceMix{});
    EXPECT_TRUE(Audio::backend().isPlaying(reuse));
    // An id names one playing of a sound, not the channel under it, so an old id must not answer
    // for the voice that took its place.
    EXPECT_FALSE(Audio::backend().isPlaying(voices[3]));  // its channel now plays another voice

    // A sound in an encoding the device cannot decode plays nothing and breaks nothing.
    std::string unknownEncoding = wav(0.5f);
    // The format tag becomes 0x1234, low byte first, in place of 1 for PCM. The sizes still match,
    // so only the encoding is unknown.
    unknownEncoding[20] = 0x34;
    unknownEncoding[21] = 0x12;
    std::ofstream(assets / "audio/sfx/Noise.wav", std::ios::binary) << unknownEncoding;
    AudioSource* broken = source("Noise");
    broken->play();
    EXPECT_FALSE(broken->isPlaying());
    Audio::backend().stopAll();
    for (VoiceId v : voices) EXPECT_FALSE(Audio::backend().isPlaying(v));
}
