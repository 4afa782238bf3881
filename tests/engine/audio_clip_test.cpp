/*
 * Checks how the length of a WAV clip is read from its header and how clips are looked up by name.
 * Wave builds files in memory, sound or deliberately odd, and the header tests pass those bytes
 * straight to readWavInfo. The clip tests write them into a temporary assets folder and go through
 * Audio::clip, which is expected to return null for what it cannot find or read, and to report
 * that once. The fixture clears the clips and resets the assets path around its tests, since both
 * are shared state.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/audio/wav_info.h"
#include "engine/platform/paths.h"
#include "engine_fixture.h"
#include "support/temp_folder.h"

using engine::Audio;

namespace {

// Appends the value lowest byte first, as RIFF requires, whatever the byte order of the machine:
// 44100 is 0xAC44 and becomes 44 AC 00 00.
void put32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& b, std::uint16_t v) {
    for (int i = 0; i < 2; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Describes a WAV file by its header fields. The defaults give exactly one second: 44100 frames of
// 2 channels at 2 bytes each are 176400 bytes, at 176400 bytes a second.
struct Wave {
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    // Zero means that the byte rate is worked out from rate, channels and bits, so a rate of zero
    // also gives a byte rate of zero.
    std::uint32_t byteRateOverride = 0;
    std::uint32_t dataBytes = 44100 * 4;
    std::uint32_t declaredDataBytes = 0;  // 0: the real size
    std::string chunkBeforeFormat;
    std::string chunkBeforeData;
    bool formatFirst = true;

    std::string bytes() const {
        std::string fmt = "fmt ";
        put32(fmt, 16);
        put16(fmt, 1);
        put16(fmt, channels);
        put32(fmt, rate);
        put32(fmt, byteRateOverride ? byteRateOverride : rate * channels * bits / 8);
        put16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
        put16(fmt, bits);
        std::string data = "data";
        // Only the size written in the header can be overridden; the bytes appended next always
        // number dataBytes, which lets the two disagree.
        put32(data, declaredDataBytes ? declaredDataBytes : dataBytes);
        data.append(dataBytes, '\0');
        // With the data first, chunkBeforeData is left out, while chunkBeforeFormat still leads
        // the body.
        std::string body = "WAVE" + chunkBeforeFormat + (formatFirst ? fmt + chunkBeforeData + data : data + fmt);
        std::string out = "RIFF";
        // The RIFF size counts what follows it, from "WAVE" on, and so leaves out the first 8
        // bytes.
        put32(out, static_cast<std::uint32_t>(body.size()));
        return out + body;
    }
};

// The size field holds the unpadded length, and the pad byte after odd content is not counted:
// "odd" is declared as 3 bytes but takes up 4. A reader that forgets the padding looks for the
// next chunk one byte too early.
std::string chunk(const char* id, std::string content) {
    std::string c = id;
    put32(c, static_cast<std::uint32_t>(content.size()));
    c += content;
    if (content.size() % 2) c.push_back('\0');
    return c;
}

}  // namespace

TEST(WavInfo, DurationComesFromTheHeader) {
    struct Case {
        const char* name;
        Wave wave;
        float seconds;  // < 0: not readable
    };
    // One byte per frame at 22050 frames a second, so 11025 bytes last half a second.
    Wave mono8;
    mono8.channels = 1;
    mono8.bits = 8;
    mono8.rate = 22050;
    mono8.dataBytes = 11025;
    Wave listed;
    listed.chunkBeforeData = chunk("LIST", "odd");  // odd size: padded
    listed.chunkBeforeFormat = chunk("JUNK", std::string(10, 'j'));
    Wave streamed;  // written while recording: the size was never filled in
    // The declared size is far past the end, so the length must come from the bytes present: 44100
    // / 176400 = 0.25 seconds.
    streamed.dataBytes = 44100;
    streamed.declaredDataBytes = 0xFFFFFFFFu;
    Wave noRate;
    noRate.byteRateOverride = 0;
    // The derived byte rate is then zero too, and a length found by dividing by it would have no
    // meaning.
    noRate.rate = 0;
    Wave dataFirst;
    dataFirst.formatFirst = false;
    const Case cases[] = {
        {"stereo 16-bit, one second", Wave{}, 1.0f},
        {"mono 8-bit, half a second", mono8, 0.5f},
        {"extra chunks around the format", listed, 1.0f},
        {"data size past the end of the file", streamed, 0.25f},
        {"no sample rate", noRate, -1.0f},
        {"data before the format", dataFirst, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = engine::readWavInfo(c.wave.bytes());
        if (c.seconds < 0) {
            EXPECT_FALSE(info.has_value());
        } else {
            ASSERT_TRUE(info.has_value());
            EXPECT_NEAR(info->duration, c.seconds, 1e-6f);
        }
    }
    const std::string good = Wave{}.bytes();
    // The cuts fall at an empty file, after "RIFF", inside "WAVE", right after the format chunk's
    // 8-byte header, and 10 bytes into its 16-byte body.
    for (std::size_t cut : {0, 4, 11, 20, 30}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(engine::readWavInfo(good.substr(0, cut)).has_value());
    }
    std::string notWave = good;
    // Offset 8 holds the form type, after "RIFF" and the size, so this is a well-formed RIFF file
    // of another kind.
    notWave.replace(8, 4, "AVI ");
    EXPECT_FALSE(engine::readWavInfo(notWave).has_value());
    std::string hugeChunk = "RIFF";
    put32(hugeChunk, 100);
    hugeChunk += "WAVE";
    hugeChunk += "JUNK";
    // A chunk size close to the 32-bit limit: added to the offset 20 in 32 bits it would wrap
    // round to 4, sending a reader back into the header instead of past the end.
    put32(hugeChunk, 0xFFFFFFF0u);
    EXPECT_FALSE(engine::readWavInfo(hugeChunk).has_value());
}

class AudioClipTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assetsFolder.emplace("quillfire_clips");
        assets = assetsFolder->path();
        std::filesystem::create_directories(assets / "audio/sfx");
        std::filesystem::create_directories(assets / "audio/music");
        engine::Paths::setAssetsPath(assets.string());
        // Clips are kept between lookups, so any found under an earlier assets path must go before
        // this test asks for its own.
        Audio::clearClips();
    }
    void TearDown() override {
        Audio::clearClips();
        engine::Paths::reset();
        assetsFolder.reset();
        EngineTest::TearDown();
    }
    void write(const std::string& relative, const std::string& bytes) {
        // Binary mode matters: in text mode Windows would put a carriage return before each byte
        // of value 10 and shift the chunks.
        std::ofstream(assets / relative, std::ios::binary) << bytes;
    }
    std::optional<TempFolder> assetsFolder;
    std::filesystem::path assets;
};

TEST_F(AudioClipTest, ClipsAreFoundByCatalogueNameFolderOrPath) {
    Wave half;
    half.dataBytes = 44100 * 2;
    write("audio/sfx/Beep.wav", half.bytes());
    write("audio/music/Tune.wav", Wave{}.bytes());
    write("audio/sfx/Listed.wav", Wave{}.bytes());
    // Listed.wav really lasts one second, so the 0.75 given here shows which of the two figures
    // was used. Escape points outside the assets folder and must yield no clip in spite of being
    // listed.
    write("audio/clips.json",
          R"({"clips": [{"name": "Listed", "path": "audio/sfx/Listed.wav", "kind": "sfx", "duration": 0.75},
                        {"name": "Escape", "path": "../outside.wav", "kind": "sfx", "duration": 1}]})");
    struct Case {
        std::string name;
        float seconds;  // < 0: no clip
    };
    const Case cases[] = {
        {"Listed", 0.75f},  // the catalogue's figure
        {"Beep", 0.5f},     // from the header
        {"Tune", 1.0f},
        {"audio/sfx/Beep.wav", 0.5f},
        {(assets / "audio/music/Tune.wav").string(), 1.0f},
        {"Escape", -1.0f},
        {"../audio/sfx/Beep.wav", -1.0f},
        {"Silence", -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = Audio::clip(c.name);
        if (c.seconds < 0) {
            EXPECT_EQ(clip, nullptr);
        } else {
            ASSERT_NE(clip, nullptr);
            EXPECT_NEAR(clip->duration, c.seconds, 1e-6f);
            // A second lookup under the same name returns the very same clip object.
            EXPECT_EQ(Audio::clip(c.name), clip);
        }
    }
}

TEST_F(AudioClipTest, UnreadableClipsAreReportedOnce) {
    // Twenty bytes end just after the format chunk's header, so the file is found but its length
    // cannot be read.
    write("audio/sfx/Torn.wav", Wave{}.bytes().substr(0, 20));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Audio::clip("Torn"), nullptr);
        EXPECT_EQ(Audio::clip("Gone"), nullptr);
    }
    // Six failed lookups leave two reports, one for each name.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(AudioClipTest, TheGeneratedSoundsAreAllReadable) {
    engine::Paths::setAssetsPath(QUILLFIRE_TEST_ASSETS_DIR);
    for (const char* name : {"SfxClick", "SfxExplosion", "BgmWorld1"}) {
        SCOPED_TRACE(name);
        auto clip = Audio::clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->duration, 0.0f);
        // Reads the length again from the file itself, so a duration that came from elsewhere must
        // agree with the header to within a millisecond.
        const auto header = engine::readWavFileInfo(clip->path);
        ASSERT_TRUE(header.has_value());
        EXPECT_NEAR(header->duration, clip->duration, 1e-3f);
    }
}
