/*
 * Checks the WAV encoder byte by byte against the 16-bit mono PCM layout, then checks the decoder
 * against the encoder. One small clip feeds the tests, and the rejection test damages a fresh
 * encoding of it for each case. The decoder is expected to be strict: it returns no value when a
 * size, format field or tag disagrees with the rest.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tools/sfxgen/wav_file.h"

using sfxgen::PcmClip;

namespace {

// Covers both ends of the 16-bit range, zero and both signs. The eight samples make 16 data bytes,
// a count the header test relies on.
PcmClip sampleClip() {
    PcmClip clip;
    clip.sampleRate = 22050;
    clip.samples = {0, 1, -1, 32767, -32767, -32768, 1234, -4321};
    return clip;
}

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is cast before its shift because b[at + 3] would otherwise be promoted to int,
    // where a shift by 24 can reach the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

TEST(SfxgenWav, HeaderDescribesSixteenBitMonoPcm) {
    const auto bytes = sfxgen::encodeWav(sampleClip());
    ASSERT_EQ(bytes.size(), 44u + 16u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out the tag and the size field itself: 60 - 8 = 52.
    EXPECT_EQ(read32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(read32(bytes, 16), 16u);     // fmt chunk size
    EXPECT_EQ(read16(bytes, 20), 1u);      // PCM
    EXPECT_EQ(read16(bytes, 22), 1u);      // mono
    EXPECT_EQ(read32(bytes, 24), 22050u);  // sample rate
    EXPECT_EQ(read32(bytes, 28), 44100u);  // byte rate
    EXPECT_EQ(read16(bytes, 32), 2u);      // block align
    EXPECT_EQ(read16(bytes, 34), 16u);     // bits per sample
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(read32(bytes, 40), 16u);
    // Little-endian samples: 32767 = ff 7f, -32768 = 00 80.
    EXPECT_EQ(bytes[44 + 6], 0xff);
    EXPECT_EQ(bytes[44 + 7], 0x7f);
    // Sample 5 starts at byte 44 + 5 * 2 and is the -32768 one.
    EXPECT_EQ(bytes[44 + 10], 0x00);
    EXPECT_EQ(bytes[44 + 11], 0x80);
}

TEST(SfxgenWav, DecodeGivesBackWhatWasEncoded) {
    const auto decoded = sfxgen::decodeWav(sfxgen::encodeWav(sampleClip()));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->sampleRate, 22050);
    EXPECT_EQ(decoded->samples, sampleClip().samples);

    // A clip without samples is still a valid file, so decoding must give an empty clip and not a
    // missing value.
    PcmClip empty;
    empty.sampleRate = 44100;
    const auto decodedEmpty = sfxgen::decodeWav(sfxgen::encodeWav(empty));
    ASSERT_TRUE(decodedEmpty.has_value());
    EXPECT_TRUE(decodedEmpty->samples.empty());
}

TEST(SfxgenWav, DecodeRejectsDamagedOrForeignFiles) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // The offsets are those checked in the header test. Flipping the low bit of byte 28 turns the
    // byte rate from 44100 into 44101, and adding 2 to byte 40 claims 18 data bytes where 16
    // exist.
    const Case cases[] = {
        {"truncated header", [](auto& b) { b.resize(40); }},
        {"truncated data", [](auto& b) { b.pop_back(); }},
        {"extra bytes", [](auto& b) { b.push_back(0); }},
        {"not RIFF", [](auto& b) { b[0] = 'X'; }},
        {"not WAVE", [](auto& b) { b[8] = 'X'; }},
        {"no data tag", [](auto& b) { b[36] = 'X'; }},
        {"compressed format", [](auto& b) { b[20] = 3; }},
        {"stereo", [](auto& b) { b[22] = 2; }},
        {"8-bit", [](auto& b) { b[34] = 8; }},
        {"zero rate", [](auto& b) { b[24] = b[25] = b[26] = b[27] = 0; }},
        {"byte rate disagrees", [](auto& b) { b[28] ^= 1; }},
        {"data size disagrees", [](auto& b) { b[40] += 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Encoded anew each time so that damage from one case does not carry over into the next.
        auto bytes = sfxgen::encodeWav(sampleClip());
        c.damage(bytes);
        EXPECT_FALSE(sfxgen::decodeWav(bytes).has_value());
    }
}
