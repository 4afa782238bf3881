// The mix bus and the silent backend's mixer: voices at their volume times the master level,
// panned as the device pans, summed, and bent below full scale by the limiter when they pile
// up. Clips here hold one level throughout, so every mixed sample can be predicted.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mix_bus.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine_fixture.h"
#include "support/temp_folder.h"

using engine::MixBus;
using engine::SilentAudioBackend;

namespace {

void put32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& b, std::uint16_t v) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 16-bit clip at `rate` holding `level` (of full scale) for `seconds`.
std::string FlatWave(float level, float seconds, std::uint32_t rate = 44100) {
    const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    std::string fmt = "fmt ";
    put32(fmt, 16);
    put16(fmt, 1);
    put16(fmt, 1);
    put32(fmt, rate);
    put32(fmt, rate * 2);
    put16(fmt, 2);
    put16(fmt, 16);
    std::string data = "data";
    put32(data, frames * 2);
    const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(level * 32767.0f)));
    for (std::uint32_t i = 0; i < frames; ++i) put16(data, sample);
    std::string out = "RIFF";
    put32(out, static_cast<std::uint32_t>(4 + fmt.size() + data.size()));
    return out + "WAVE" + fmt + data;
}

TEST(MixBus, TheLimiterLeavesQuietSoundAloneAndBendsLoudSoundBelowFullScale) {
    struct Case {
        float in;
        float low, high;  // the output lies within
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},
        {0.5f, 0.5f, 0.5f},
        {-0.5f, -0.5f, -0.5f},
        {MixBus::LimiterKnee, MixBus::LimiterKnee, MixBus::LimiterKnee},
        {0.9f, 0.85f, 0.9f},
        {1.0f, 0.9f, 0.99f},
        {1.5f, 0.99f, 0.99999f},
        {-1.5f, -0.99999f, -0.99f},
    };
    for (const Case& c : cases) {
        const float out = MixBus::Limit(c.in);
        EXPECT_GE(out, c.low) << c.in;
        EXPECT_LE(out, c.high) << c.in;
    }
    float last = 0.0f;
    for (float in = 0.0f; in < 3.0f; in += 0.01f) {
        const float out = MixBus::Limit(in);
        EXPECT_GE(out, last) << "louder in is never quieter out (" << in << ")";
        last = out;
    }
}

class SilentMixerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder.emplace("quillfire_mix");
    }
    void TearDown() override {
        folder.reset();
        EngineTest::TearDown();
    }

    engine::AudioClip clip(const std::string& name, float level, float seconds, std::uint32_t rate = 44100) {
        const std::filesystem::path path = folder->path() / (name + ".wav");
        std::ofstream(path, std::ios::binary) << FlatWave(level, seconds, rate);
        engine::AudioClip c;
        c.name = name;
        c.path = path.string();
        c.duration = seconds;
        return c;
    }

    std::optional<TempFolder> folder;
    SilentAudioBackend backend;
    std::vector<std::int16_t> out;
};

struct Voices {
    const char* name;
    std::vector<float> levels;  // one voice per level, each at volume 1, centred
    float expectedLeft;         // the first output sample, of full scale
    bool rawClips;              // summed without the master level they would clip
};

void PrintTo(const Voices& c, std::ostream* os) { *os << c.name; }

class SilentMixerSumTest : public SilentMixerTest, public ::testing::WithParamInterface<Voices> {};

TEST_P(SilentMixerSumTest, VoicesSumThroughTheMasterLevelAndTheLimiter) {
    const Voices& c = GetParam();
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
        backend.play(clip("Voice" + std::to_string(i), c.levels[i], 1.0f), false, {1.0f, 0.0f});
    }
    const SilentAudioBackend::MixStats stats = backend.mix(0.0, 0.5, &out);
    ASSERT_EQ(stats.samples, out.size());
    EXPECT_EQ(stats.samples, static_cast<std::size_t>(MixBus::SampleRate) / 2 * 2);
    EXPECT_EQ(stats.clipped, 0u) << "the limiter never lets the sum reach full scale";
    EXPECT_EQ(stats.rawClipped > 0, c.rawClips);
    EXPECT_NEAR(out[0] / 32767.0f, c.expectedLeft, 2e-4f);
    EXPECT_EQ(out[0], out[1]) << "centred: the same on both sides";
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, SilentMixerSumTest,
    ::testing::Values(Voices{"OneVoiceAtTheMasterLevel", {0.5f}, 0.5f * MixBus::MasterLevel, false},
                      Voices{"TwoLoudVoicesStayBelowFullScale", {0.89f, 0.89f}, MixBus::Limit(1.78f * MixBus::MasterLevel), true},
                      Voices{"FiveLoudVoicesAreBentBelowFullScale",
                             {0.89f, 0.89f, 0.89f, 0.89f, 0.89f},
                             MixBus::Limit(4.45f * MixBus::MasterLevel),
                             true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SilentMixerTest, AVoicePannedHardRightIsSilentOnTheLeft) {
    backend.play(clip("Shot", 0.5f, 1.0f), false, {1.0f, 1.0f});
    backend.mix(0.0, 0.1, &out);
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[1] / 32767.0f, 0.5f * MixBus::MasterLevel, 2e-4f);
}

// Music at 22050 samples a second is read at its own pace in the 44100 mix; a looped voice
// plays on past its length, a one-shot ends with it, a stopped voice is silent.
TEST_F(SilentMixerTest, VoicesSoundForTheirOwnTimeAtTheirOwnRate) {
    const engine::VoiceId music = backend.play(clip("Tune", 0.4f, 0.2f, 22050), true, {1.0f, 0.0f});
    backend.play(clip("Beep", 0.2f, 0.2f), false, {1.0f, 0.0f});
    EXPECT_NEAR(backend.mix(0.0, 0.1).peak, 0.6f * MixBus::MasterLevel, 2e-4f);
    EXPECT_NEAR(backend.mix(0.5, 0.6).peak, 0.4f * MixBus::MasterLevel, 2e-4f) << "the beep is over, the loop goes on";
    backend.stop(music);
    EXPECT_EQ(backend.mix(0.5, 0.6).peak, 0.0f);
}

TEST_F(SilentMixerTest, AVoiceStartedLaterIsSilentBeforeItStarts) {
    frames(30);  // half a second of game time
    backend.play(clip("Late", 0.5f, 1.0f), false, {1.0f, 0.0f});
    EXPECT_EQ(backend.mix(0.0, 0.4).peak, 0.0f);
    EXPECT_GT(backend.mix(0.4, 0.6).peak, 0.0f);
}

TEST_F(SilentMixerTest, AClipThatCannotBeReadMixesAsSilence) {
    engine::AudioClip broken;
    broken.name = "Broken";
    broken.path = (folder->path() / "missing.wav").string();
    broken.duration = 1.0f;
    backend.play(broken, false, {1.0f, 0.0f});
    const SilentAudioBackend::MixStats stats = backend.mix(0.0, 0.1);
    EXPECT_EQ(stats.peak, 0.0f);
    EXPECT_GT(stats.samples, 0u);
}

}  // namespace

// A voice that has ended leaves its place to the next one started; the ended voice's id never
// names the newcomer, and a voice that is still sounding keeps its own.
TEST_F(SilentMixerTest, AnEndedVoiceMakesRoomAndItsIdNamesNothing) {
    const engine::VoiceId shortOne = backend.play(clip("Tick", 0.2f, 0.1f), false, {1.0f, 0.0f});
    const engine::VoiceId longOne = backend.play(clip("Hum", 0.3f, 2.0f), false, {1.0f, 0.0f});
    frames(12);  // a fifth of a second: the tick is over
    const engine::VoiceId next = backend.play(clip("Tock", 0.1f, 1.0f), false, {1.0f, 0.0f});
    EXPECT_NE(next, shortOne);
    EXPECT_FALSE(backend.isPlaying(shortOne));
    EXPECT_TRUE(backend.isPlaying(longOne));
    EXPECT_TRUE(backend.isPlaying(next));
    backend.stop(shortOne);  // stopping an ended voice leaves the newcomer alone
    EXPECT_TRUE(backend.isPlaying(next));
    backend.stop(next);
    EXPECT_FALSE(backend.isPlaying(next));
    EXPECT_TRUE(backend.isPlaying(longOne));
}
